// Position, rotation and scale of a scene object relative to its parent, and the world pose that
// follows from the chain of parents. World matrices are cached and recomputed only after a change
// above them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace mw {

class SceneObject;

// Rotation from Euler angles in degrees: about z, then x, then y (each about the fixed axes).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of EulerToQuat.
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation by `degrees` about `axis` (need not be unit length).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

class Transform {
public:
    explicit Transform(SceneObject* object) : object_(object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* gameObject() const { return object_; }
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* other) const;  // true for itself, too

    // Moves this transform under `parent` (or to the root). With worldPositionStays the world pose
    // is kept and the local values change; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    // The product of the local scales up the chain (exact without rotated, non-uniform parents).
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    enum class Space { Self, World };
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void Translate(const glm::vec3& delta, Space space = Space::Self);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Bumped on every change of this transform's world pose; lets caches (colliders, renderers)
    // see whether they must recompute.
    unsigned version() const { return version_; }
    // A watched transform notes every change of its world pose with its scene (renderers watch
    // their objects' transforms).
    void Watch() { watched_ = true; }

private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    void Update() const;
    void DetachFromParent();

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    bool watched_ = false;
    mutable unsigned version_ = 0;
};

}  // namespace mw
