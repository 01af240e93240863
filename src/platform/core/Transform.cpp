/*
 * Keeps each transform's local pose and derives the world pose from the parent chain only when
 * someone asks. Local setters store a value and call MarkDirty, which flags the whole subtree;
 * world getters call Update, which rebuilds from the parent's matrix and so climbs as far as the
 * chain is dirty. World-space setters convert into the parent's space and end in the local ones.
 * This rests on one invariant: below a dirty transform, every descendant is dirty too.
 */
#include "platform/core/Transform.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace mw {
namespace {

// fmod keeps the sign of its input, hence the extra turn for negatives: -30 becomes 330, and 725
// becomes 5.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Values within rounding of 360 read as 0, so that 0 round-trips as 0.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Rows and columns of R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // For this rotation order the element is -sin(x); the other elements read below are sines and
    // cosines of y and z multiplied by cos(x).
    const float r12 = m[2][1];
    float x, y, z;
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    x = std::asin(sx);
    // x stays within 90 degrees of level, so angles may come back in another form: (120, 0, 0)
    // returns as (60, 180, 180), the same rotation. Near the poles cos(x) vanishes and these atan2
    // arguments carry no usable angle.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all into y.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const float len = glm::length(axis);
    // An axis without length gives the identity instead of a division by zero.
    if (len == 0) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    // Taken out first, so the index counts places among the remaining siblings: in A B C D, moving
    // A to 2 gives B C A D, and too large an index puts it last.
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Unlinks both sides and nothing more: local values and the cached pose stay as they are, so
// SetParent has to settle them afterwards.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read while the old parent is still linked, because lossyScale walks the chain and a dirty
    // pose would be rebuilt from whatever parent is set.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            const glm::vec3 ps = parent_->lossyScale();
            // World scale 2 under a parent of scale 4 becomes local 0.5; an axis the parent
            // flattens to 0 gets 0, not a division by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    if (object_) object_->OnParentChanged();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    // Moves even if nobody has read the pose since the last change, so a cache comparing versions,
    // such as a collider's world box, can't miss one.
    ++version_;
    if (watched_ && object_) object_->scene().NoteRenderChange();
    if (dirty_) {
        // Already dirty: every descendant is dirty as well, but their versions must still move.
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Update() const {
    if (!dirty_) return;
    // Rotation and scale make the first three columns, the position the last. Every matrix here
    // is affine (its last row 0 0 0 1), so the product with the parent's needs its upper rows only.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    // Scaling the rotation's columns equals rotation times scale: a point is scaled along the
    // local axes first, then turned.
    const glm::vec3 c0 = r[0] * localScale_.x;
    const glm::vec3 c1 = r[1] * localScale_.y;
    const glm::vec3 c2 = r[2] * localScale_.z;
    if (parent_) {
        // This call also brings the parent's worldRotation_ up to date, which is why it can be
        // read directly further down.
        const glm::mat4& pm = parent_->localToWorldMatrix();
        const glm::vec3 p0(pm[0]), p1(pm[1]), p2(pm[2]), p3(pm[3]);
        auto apply = [&](const glm::vec3& v) { return p0 * v.x + p1 * v.y + p2 * v.z; };
        localToWorld_[0] = glm::vec4(apply(c0), 0.0f);
        localToWorld_[1] = glm::vec4(apply(c1), 0.0f);
        localToWorld_[2] = glm::vec4(apply(c2), 0.0f);
        // Only the position takes the parent's translation; the axes are directions. With a parent
        // at x = 10 and scale 2, local x = 3 lands at 16.
        localToWorld_[3] = glm::vec4(apply(localPosition_) + p3, 1.0f);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_[0] = glm::vec4(c0, 0.0f);
        localToWorld_[1] = glm::vec4(c1, 0.0f);
        localToWorld_[2] = glm::vec4(c2, 0.0f);
        localToWorld_[3] = glm::vec4(localPosition_, 1.0f);
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    Update();
    return localToWorld_;
}

glm::vec3 Transform::position() const {
    Update();
    return glm::vec3(localToWorld_[3]);
}

glm::quat Transform::rotation() const {
    Update();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(localRotation_ * r));
    else
        SetRotation(glm::normalize(r * rotation()));
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat r = AngleAxis(degrees, axis);
    // Swings the offset from the pivot: 90 degrees about y around the origin takes (1, 0, 0) to
    // (0, 0, -1). The next line turns the object by the same amount.
    SetPosition(point + r * (position() - point));
    SetRotation(glm::normalize(r * rotation()));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // Self follows the object's rotation but not its scale, so delta is a distance in world units.
    if (space == Space::Self)
        SetPosition(position() + rotation() * delta);
    else
        SetPosition(position() + delta);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

}  // namespace mw
