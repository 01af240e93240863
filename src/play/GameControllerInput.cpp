// GameController: the pointer (tap to select, drag to turn the stack in one of three styles), the
// keyboard shortcuts and the zoom of the view camera.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "play/ChallengeController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "play/Block.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace mw {

namespace {
constexpr float kTapReach = 2000.0f;
constexpr float kTapSlop = 50.0f;
}  // namespace

glm::vec3 GameController::PointerWorld() const {
    const Camera* camera = Camera::main(scene());
    const glm::vec2 p = input().mousePosition();
    return camera != nullptr ? camera->ScreenToWorldPoint({p.x, p.y, 10.0f}) : glm::vec3(p, 10.0f);
}

void GameController::CheckMouse() {
    const bool playing = levelController != nullptr && levelController->started;
    if (!playing && !endless && !editing) return;
    if (EventSystem* events = scene().FindSystem<EventSystem>();
        events != nullptr && events->currentSelectedGameObject() != nullptr)
        return;

    const Input& in = input();
    // The press timer runs here, once per frame, so that maxClickTime is real seconds. A press sets it
    // to 0 in the frame it lands in and it runs from the next frame on: the time of the press's own
    // frame went by before the finger came down (counted, a slow device's long frames would turn
    // quick taps into holds).
    if (in.GetMouseButtonDown(0)) {
        timeCount = 0;
        StartClickPos = glm::vec3(in.mousePosition(), 0.0f);
        lastPos = PointerWorld();
        hold = true;
        if (stackBody != nullptr) {
            stackBody->angularVelocity = glm::vec3(0);
            stackBody->angularDrag = rotateStyle == RotateStyle::Torque ? 3.0f : 0.0f;
        }
    } else {
        timeCount += time().deltaTime;
    }
    if (in.GetMouseButtonUp(0)) {
        if (stackBody != nullptr) stackBody->angularDrag = 4;
        hold = false;
        // Less motion: the stack stops where the finger leaves it instead of coasting.
        if (PlayChoices::lessMotion) {
            if (stackBody != nullptr) stackBody->angularVelocity = glm::vec3(0);
            rotateDir = glm::vec3(0);
        }
        const glm::vec2 moved = in.mousePosition() - glm::vec2(StartClickPos);
        if (glm::length(moved) < kTapSlop && timeCount <= maxClickTime) HandleTap();
    }
}

void GameController::HandleTap() {
    const Camera* camera = Camera::main(scene());
    if (camera == nullptr) return;
    RaycastHit hit;
    if (!Physics::Raycast(scene(), camera->ScreenPointToRay(input().mousePosition()), hit, kTapReach, blockLayer))
        return;
    Block* block = hit.gameObject != nullptr ? hit.gameObject->GetComponent<Block>() : nullptr;
    if (block == nullptr || block->PositionSelect >= 0) return;
    if (editing) {
        // Deleting is the fly-away; creating puts a new cube against the face the ray entered.
        if (delete_) block->MoveAway();
        else if (levelController != nullptr) levelController->editor.SpawnBlock(hit, block->transform());
        return;
    }
    if (ChallengeController* challenge = ChallengeController::Instance; challenge != nullptr && challenge->InStage()) {
        challenge->Tap(*block);
        return;
    }
    if (levelController != nullptr && levelController->playTut) {
        static constexpr int kTutorialCells[] = {2, 0, 1};
        const int step = levelController->StepTut;
        if (step < 3 && block->id != kTutorialCells[step]) return;
        ++levelController->StepTut;
        levelController->SetTutorial();
    }
    SelectBlock(block);
}

void GameController::HandleKeys() {
    const Input& in = input();
    if (editing && in.GetKeyDown("d")) {
        delete_ = !delete_;
        if (parts_.editModeLabel != nullptr) parts_.editModeLabel->text = delete_ ? "Delete" : "Create";
    }
    // The edited shape is saved as a shape line in the tools' shape file.
    if (editing && in.GetKeyDown("g") && levelController != nullptr) levelController->editor.GenerateShapeData();
}

void GameController::HandleHold() {
    const bool tutorial = levelController != nullptr && levelController->playTut;
    if (tutorial && levelController->StepTut < 3) return;
    if (rotateStyle == RotateStyle::Direct || !hold) return;
    const float dt = time().deltaTime;
    if (timeCount > 0.5f && tutorial) {
        ++levelController->StepTut;
        levelController->SetTutorial();
    }
    if (rotateStyle == RotateStyle::TorqueDamped && stackBody != nullptr && stackBody->angularDrag < 3) stackBody->angularDrag += dragAcc * dt;
    if (tutorial) return;
    if (levelController != nullptr && levelController->currentLevel == 3 && levelController->tutRotate != nullptr &&
        levelController->tutRotate->activeSelf())
        levelController->tutRotate->SetActive(false);
    if (stackBody != nullptr) {
        stackBody->AddTorque(glm::vec3(0, -1, 0) * (input().GetAxis("Mouse X") * rotateSpeed * dt));
        stackBody->AddTorque(glm::vec3(1, 0, 0) * (input().GetAxis("Mouse Y") * rotateSpeed * dt));
    }
}

void GameController::FixedUpdate() {
    if (rotateStyle != RotateStyle::Direct || cubeRotate == nullptr) return;
    if (levelController != nullptr && levelController->playTut) return;
    const float dt = time().deltaTime;
    const float size = camz != nullptr ? camz->orthographicSize : 80.0f;
    if (hold) {
        deAcc = size / 50 * 50 + 400;
        const glm::vec3 p = PointerWorld();
        rotateDir = (p - lastPos) * (50 / size) * rotateSpeed * dt;
        lastPos = PointerWorld();
    }
    if (glm::dot(rotateDir, rotateDir) >= 1e-10f) {
        Transform* pivot = cubeRotate->transform();
        pivot->SetLocalRotation(AngleAxis(rotateDir.x, {0, -1, 0}) * pivot->rotation());
        pivot->SetLocalRotation(AngleAxis(-rotateDir.y, {-1, 0, 0}) * pivot->rotation());
        if (!hold) {
            deAcc += dt * (size / 50 * 100 + 1000);
            const float step = deAcc * dt;
            const float len = glm::length(rotateDir);
            rotateDir = len <= step ? glm::vec3(0) : rotateDir - rotateDir / len * step;
        }
    }
}

void GameController::SetZoomSize(float size) { SetZoomSize(0.5f * size, 1.2f * size); }

void GameController::SetZoomSize(float minZoomz, float maxZoomz) {
    minZoom = minZoomz;
    maxZoom = maxZoomz;
    MouseZoomSpeed = maxZoom - minZoom;
    TouchZoomSpeed = 0.02f * (maxZoom - minZoom);
}

void GameController::SetMinZoom(float value) { SetZoomSize(value, maxZoom); }
void GameController::SetMaxZoom(float value) { SetZoomSize(minZoom, value); }

void GameController::Zoom(float deltaMagnitudeDiff, float speed) {
    if (camz == nullptr) return;
    camz->orthographicSize = std::clamp(camz->orthographicSize + deltaMagnitudeDiff * speed, minZoom, maxZoom);
}

}  // namespace mw
