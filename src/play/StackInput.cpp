// StackInput: tap to select, drag to turn the stack in one of three styles, the editor's keys and
// the zoom of the view camera.
#include "play/StackInput.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/ChallengeController.h"
#include "play/PlayScreenParts.h"
#include "play/TrayFlow.h"
#include "services/PlayContext.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace mw {

namespace {
constexpr float kTapReach = 2000.0f;
constexpr float kTapSlop = 50.0f;
// The torque styles read the pointer's movement as a share of the screen's width: with the settings'
// rotate speed, a drag across a phone's whole width (kReferenceWidth pixels, or any other) turns the
// stack about half a turn, and a larger screen needs no longer a drag.
constexpr float kReferenceWidth = 540.0f;
constexpr float kDragGain = 2.1f;
}  // namespace

StackInput::StackInput(Behaviour& host, LevelController* const& level, TrayFlow& flow, const PlayScreenParts& parts,
                       const bool& editing, const bool& endless, const PlayContext* const& context)
    : host_(host), level_(level), flow_(flow), parts_(parts), editing_(editing), endless_(endless), context_(context) {}

glm::vec3 StackInput::PointerWorld() const {
    const Camera* camera = Camera::main(host_.scene());
    const glm::vec2 p = host_.input().mousePosition();
    return camera != nullptr ? camera->ScreenToWorldPoint({p.x, p.y, 10.0f}) : glm::vec3(p, 10.0f);
}

void StackInput::Update() {
    HandleKeys();
    CheckMouse();
    HandleHold();
}

void StackInput::CheckMouse() {
    LevelController* level = level_;
    const bool playing = level != nullptr && level->started;
    if (!playing && !endless_ && !editing_) return;
    if (EventSystem* events = host_.scene().FindSystem<EventSystem>();
        events != nullptr && events->currentSelectedGameObject() != nullptr)
        return;

    const Input& in = host_.input();
    RigidBody* body = stack_.body;
    // The press timer runs here, once per frame, so that maxClickTime is real seconds. A press sets it
    // to 0 in the frame it lands in and it runs from the next frame on: the time of the press's own
    // frame went by before the finger came down (counted, a slow device's long frames would turn
    // quick taps into holds).
    if (in.GetMouseButtonDown(0)) {
        pressTime_ = 0;
        pressAt_ = glm::vec3(in.mousePosition(), 0.0f);
        lastPos_ = PointerWorld();
        hold_ = true;
        if (body != nullptr) {
            body->angularVelocity = glm::vec3(0);
            body->angularDrag = tuning_.style == RotateStyle::Torque ? 3.0f : 0.0f;
        }
    } else {
        pressTime_ += host_.time().deltaTime;
    }
    if (in.GetMouseButtonUp(0)) {
        if (body != nullptr) body->angularDrag = 4;
        hold_ = false;
        // Less motion: the stack stops where the finger leaves it instead of coasting.
        if (PlayChoices::lessMotion) {
            if (body != nullptr) body->angularVelocity = glm::vec3(0);
            rotateDir_ = glm::vec3(0);
        }
        const glm::vec2 moved = in.mousePosition() - glm::vec2(pressAt_);
        if (glm::length(moved) < kTapSlop && pressTime_ <= tuning_.maxClickTime) HandleTap();
    }
}

void StackInput::HandleTap() {
    Scene& scene = host_.scene();
    const Camera* camera = Camera::main(scene);
    if (camera == nullptr) return;
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(host_.input().mousePosition());
    if (!Physics::Raycast(scene, ray, hit, kTapReach, stack_.layers)) return;
    Block* block = hit.gameObject != nullptr ? hit.gameObject->GetComponent<Block>() : nullptr;
    if (block == nullptr || block->PositionSelect >= 0) return;
    LevelController* level = level_;
    if (editing_) {
        // Deleting is the fly-away; creating puts a new cube against the face the ray entered.
        if (deleting_) block->MoveAway();
        else if (level != nullptr) level->editor.SpawnBlock(hit, block->transform());
        return;
    }
    if (ChallengeController* challenge = context_ != nullptr ? context_->challenge.get() : nullptr;
        challenge != nullptr && challenge->InStage()) {
        challenge->Tap(*block);
        return;
    }
    if (level != nullptr && level->tutorial.playTut) {
        const int step = level->tutorial.StepTut;
        const bool gated = step < static_cast<int>(Tutorial::kTutorialCells.size());
        if (gated && block->id != Tutorial::kTutorialCells[static_cast<size_t>(step)]) return;
        ++level->tutorial.StepTut;
        level->tutorial.SetTutorial();
    }
    flow_.Select(block);
}

void StackInput::HandleKeys() {
    const Input& in = host_.input();
    if (editing_ && in.GetKeyDown("d")) {
        deleting_ = !deleting_;
        if (parts_.editModeLabel != nullptr) parts_.editModeLabel->text = deleting_ ? "Delete" : "Create";
    }
    // The edited shape is saved as a shape line in the tools' shape file.
    if (LevelController* level = level_; editing_ && in.GetKeyDown("g") && level != nullptr)
        level->editor.GenerateShapeData();
}

void StackInput::HandleHold() {
    LevelController* level = level_;
    const bool tutorial = level != nullptr && level->tutorial.playTut;
    const int tapSteps = static_cast<int>(Tutorial::kTutorialCells.size());
    if (tutorial && level->tutorial.StepTut < tapSteps) return;
    if (tuning_.style == RotateStyle::Direct || !hold_) return;
    const float dt = host_.time().deltaTime;
    if (pressTime_ > kTutorialHoldSeconds && tutorial) {
        ++level->tutorial.StepTut;
        level->tutorial.SetTutorial();
    }
    RigidBody* body = stack_.body;
    if (tuning_.style == RotateStyle::TorqueDamped && body != nullptr && body->angularDrag < 3)
        body->angularDrag += tuning_.dragAcc * dt;
    if (tutorial) return;
    if (level != nullptr && level->currentLevel == kDragHintLevel && level->tutorial.tutRotate != nullptr &&
        level->tutorial.tutRotate->activeSelf())
        level->tutorial.tutRotate->SetActive(false);
    if (body != nullptr) {
        const Input& in = host_.input();
        const float width = stack_.camera != nullptr ? static_cast<float>(stack_.camera->pixelWidth()) : 0.0f;
        const float gain = tuning_.rotateSpeed * kDragGain * (width > 0.0f ? kReferenceWidth / width : 1.0f);
        body->AddTorque(glm::vec3(0, -1, 0) * (in.GetAxis("Mouse X") * gain * dt));
        body->AddTorque(glm::vec3(1, 0, 0) * (in.GetAxis("Mouse Y") * gain * dt));
    }
}

void StackInput::FixedUpdate() {
    if (tuning_.style != RotateStyle::Direct || stack_.pivot == nullptr) return;
    if (LevelController* level = level_; level != nullptr && level->tutorial.playTut) return;
    const float dt = host_.time().deltaTime;
    const float size = stack_.camera != nullptr ? stack_.camera->orthographicSize : 80.0f;
    if (hold_) {
        spinDeceleration_ = size / 50 * 50 + 400;
        const glm::vec3 p = PointerWorld();
        rotateDir_ = (p - lastPos_) * (50 / size) * tuning_.rotateSpeed * dt;
        lastPos_ = PointerWorld();
    }
    if (glm::dot(rotateDir_, rotateDir_) >= 1e-10f) {
        Transform* pivot = stack_.pivot->transform();
        pivot->SetLocalRotation(AngleAxis(rotateDir_.x, {0, -1, 0}) * pivot->rotation());
        pivot->SetLocalRotation(AngleAxis(-rotateDir_.y, {-1, 0, 0}) * pivot->rotation());
        if (!hold_) {
            spinDeceleration_ += dt * (size / 50 * 100 + 1000);
            const float step = spinDeceleration_ * dt;
            const float len = glm::length(rotateDir_);
            rotateDir_ = len <= step ? glm::vec3(0) : rotateDir_ - rotateDir_ / len * step;
        }
    }
}

void StackInput::SetZoomSize(float size) { SetZoomSize(0.5f * size, 1.2f * size); }

void StackInput::SetZoomSize(float min, float max) {
    minZoom_ = min;
    maxZoom_ = max;
    mouseZoomSpeed_ = maxZoom_ - minZoom_;
    touchZoomSpeed_ = 0.02f * (maxZoom_ - minZoom_);
}

void StackInput::SetMinZoom(float value) { SetZoomSize(value, maxZoom_); }
void StackInput::SetMaxZoom(float value) { SetZoomSize(minZoom_, value); }

void StackInput::Zoom(float deltaMagnitudeDiff, float speed) {
    if (stack_.camera == nullptr) return;
    float& size = stack_.camera->orthographicSize;
    size = std::clamp(size + deltaMagnitudeDiff * speed, minZoom_, maxZoom_);
}

}  // namespace mw
