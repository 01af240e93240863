// StackInput: the player's finger on the stack. A press and a release close to it in time and place
// is a tap, and the cube under it goes to the tray (or, in the level editor, is deleted or grows a
// neighbour); a held press turns the stack in one of three styles; the zoom sets the camera's size.
// The tutorial's first taps and its drag step are gated here.
#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace mw {

class Behaviour;
class Camera;
class LevelController;
class PlayContext;
class RigidBody;
class SceneObject;
class TrayFlow;
struct PlayScreenParts;

// How a drag turns the stack: by torque on its rigid body, damped at once (Torque) or with a
// damping that grows while the press is held (TorqueDamped), or turned directly along the pointer's
// path and slowed down by the controller itself (Direct). Stored in the settings as 0, 1 and 2.
enum class RotateStyle { Torque = 0, TorqueDamped = 1, Direct = 2 };

// A press held this long in the tutorial is its drag step.
inline constexpr float kTutorialHoldSeconds = 0.5f;
// The level whose drag hint (LevelController::tutRotate) shows until the stack is first turned.
inline constexpr int kDragHintLevel = 3;

class StackInput {
public:
    // How the finger turns the stack (content/settings.json).
    struct Tuning {
        RotateStyle style = RotateStyle::Torque;
        float rotateSpeed = 300;
        float dragAcc = 3;        // TorqueDamped: how fast the damping grows, per second
        float maxClickTime = 0.5f;  // the longest press that is still a tap, in seconds
    };
    // What the finger acts on, as the scene makes it.
    struct Stack {
        SceneObject* pivot = nullptr;  // turned directly in the Direct style
        RigidBody* body = nullptr;     // turned by torque in the others
        Camera* camera = nullptr;      // the zoom's
        int layers = 1 << 8;           // the tap ray's
    };

    // `host` is the gameplay controller (its scene, input and time); `editing` and `endless` are its
    // modes, in which the finger works while play is stopped; `context` its play context (the
    // challenge, whose stage answers the taps), null until it is handed one.
    StackInput(Behaviour& host, LevelController* const& level, TrayFlow& flow, const PlayScreenParts& parts,
               const bool& editing, const bool& endless, const PlayContext* const& context);
    StackInput(const StackInput&) = delete;
    StackInput& operator=(const StackInput&) = delete;

    void Tune(const Tuning& tuning) { tuning_ = tuning; }
    const Tuning& tuning() const { return tuning_; }
    void UseStack(const Stack& stack) { stack_ = stack; }
    // The zoom's camera has gone: the zoom does nothing from now on.
    void ForgetCamera() { stack_.camera = nullptr; }
    const Stack& stack() const { return stack_; }

    // Once a frame: the editor's keys, the pointer (a tap selects the cube under it), the hold's turning.
    void Update();
    // The Direct style turns the stack in the fixed steps.
    void FixedUpdate();

    // The camera's zoom range: from half to 1.2 times `size`, or from `min` to `max`.
    void SetZoomSize(float size);
    void SetZoomSize(float min, float max);
    void SetMinZoom(float value);
    void SetMaxZoom(float value);
    void Zoom(float deltaMagnitudeDiff, float speed);

    bool holding() const { return hold_; }
    float pressTimer() const { return pressTime_; }

private:
    void CheckMouse();
    void HandleTap();
    void HandleKeys();
    void HandleHold();
    glm::vec3 PointerWorld() const;

    Behaviour& host_;
    LevelController* const& level_;
    TrayFlow& flow_;
    const PlayScreenParts& parts_;
    const bool& editing_;
    const bool& endless_;
    const PlayContext* const& context_;

    Tuning tuning_;
    Stack stack_;
    float minZoom_ = 40, maxZoom_ = 96;
    float touchZoomSpeed_ = 1.12f, mouseZoomSpeed_ = 56;

    float pressTime_ = 0;
    glm::vec3 pressAt_{0.0f};
    bool hold_ = false;
    glm::vec3 lastPos_{0.0f};
    glm::vec3 rotateDir_{0.0f};
    float spinDeceleration_ = 0;
    bool deleting_ = false;  // the editor's tap deletes (else creates)
};

}  // namespace mw
