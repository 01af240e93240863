// Pointer presses on the user interface, one per scene (scene.System<EventSystem>()). A press finds
// the top-most raycast target under the pointer (canvas order first, then hierarchy order: later
// siblings lie on top); a release over the same button clicks it. It keeps the element pressed
// last as the selected one and tells the game whether the pointer is over the interface, so that a
// tap on a button never reaches the board. The frame's pointer is handled once, at the first
// question asked in that frame or after the frame's behaviours; clicks are delivered after the
// behaviours, so a handler never runs inside someone else's Update.
//
// Elements below a canvas group that lets presses through (blocksRaycasts false), or that is faded
// out entirely and not interactable, are skipped. A group faded out but still interactable keeps
// taking presses: that is how an invisible blocker works.
#pragma once

#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"

#include <glm/vec2.hpp>

#include <string_view>
#include <vector>

namespace mw {

class Button;
class Canvas;
class Graphic;
class RectTransform;
struct Rect;
class SceneObject;
class Transform;
struct ClipWindow;
struct Ray;

class EventSystem : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        // The button that handles a press on the graphic: on its object or above it; may be null.
        Button* button = nullptr;
        explicit operator bool() const { return graphic != nullptr; }
    };
    // The top-most live raycast target at a screen point.
    Hit Raycast(glm::vec2 screen);

    // The button or element pressed last; null after a press over nothing.
    SceneObject* currentSelectedGameObject();
    void SetSelectedGameObject(SceneObject* object);
    // Whether the pointer is over a raycast target now.
    bool IsPointerOverGameObject();
    // What the pointer went down on and still holds: the button it pressed, else the graphic it
    // hit; null while the pointer is up or when the press hit nothing. A press released in its own
    // frame (a scripted tap) shows for that frame.
    SceneObject* pressedObject();
    // A drag took the press over (a scroll view): its button is let go without a click, even when
    // the pointer comes up over it in this very frame.
    void CancelPress();

    // --- for the automation driver ----------------------------------------------------------
    // A live button (switched on, its object active) whose click handlers include `name`, or whose
    // object has that name. Visible ones come first, then those a press at their centre would
    // reach, then interactable ones; among equals the first in hierarchy order.
    Button* FindButton(std::string_view name);
    // Whether a press at the button's centre would reach it; `point` gets that screen point.
    bool IsReachable(Button* button, glm::vec2& point);
    enum class PressOutcome {
        Tapped,   // pressed and released at `point` through the input: it clicks in the next frame
        Clicked,  // not reachable by the pointer: its handlers were called at once
        Refused,  // not live or not interactable: nothing happened
    };
    struct PressResult {
        PressOutcome outcome = PressOutcome::Refused;
        glm::vec2 point{0.0f};
    };
    PressResult Press(Button* button);

    void LateStep() override;
    void ObjectDestroyed(SceneObject* object) override;

private:
    void Process();
    void CollectCanvases();
    void Search(Transform* t, RectTransform* rt, const Rect& rect, Canvas* canvas, const Ray& ray,
                const CanvasGroup::State& groups, const ClipWindow& window, Hit& best);

    Scene& scene_;
    long processedFrame_ = -1;
    Button* pressedButton_ = nullptr;
    SceneObject* selected_ = nullptr;
    SceneObject* held_ = nullptr;
    Button* pendingClick_ = nullptr;
    struct Ordered {
        Canvas* canvas;
        int order;
        int index;
    };
    std::vector<Ordered> order_;  // kept between presses: a press allocates nothing
};

}  // namespace mw
