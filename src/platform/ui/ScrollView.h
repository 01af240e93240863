// A list that the pointer scrolls, as a phone's list does. The scroll view sits on the viewport
// element, which clips its content (a RectMask on the same object) and takes presses in the gaps
// (a raycast-target graphic, usually a clear Image); `content` is a child of the viewport, as long
// as the list. ui::ScrollList builds the three of them in one call.
//
//   drag      the content follows the pointer; past an end it moves ever less (elastic)
//   release   it coasts on with the drag's speed, slowing (decelerationRate: the share of speed
//             left after a second); past an end a spring brings it back in `elasticity` seconds
//   press     on a button inside: a release without moving clicks the button; once the pointer
//             has moved dragThreshold canvas units along a scrolled axis the press becomes a drag,
//             the button is let go unclicked and the list scrolls. A press on a moving list only
//             catches it (a drag, never a click).
//   wheel     a notch of the mouse wheel over the list (nothing above it where the pointer is)
//             moves it wheelStep canvas units at once, stopping at its ends
//
// The offset is in the viewport's canvas units, measured from the start: (0, 0) shows the content's
// top left corner at the viewport's top left; y grows as the list scrolls down (content moving up),
// x as it scrolls right. maxOffset() is the content's overhang beyond the viewport (0 on an axis
// where it fits); normalizedPosition() is offset / maxOffset (0 at the start, 1 at the end; 0 when
// the content fits). Time is unscaled: the list scrolls while the game's time is frozen.
//
// At rest (not held, not moving) Update reads two input flags and does nothing else: no layout, no
// allocation; the layout pass skips what lies wholly outside the viewport (see RectMask).
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec2.hpp>

namespace mw {

class RectTransform;

class ScrollView : public Behaviour {
public:
    RectTransform* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    float elasticity = 0.1f;
    float decelerationRate = 0.135f;
    float dragThreshold = 20.0f;
    float wheelStep = 120.0f;

    // The element this scroll view is on.
    RectTransform* viewport() const;
    glm::vec2 offset() const;
    glm::vec2 maxOffset() const;
    // Jumps there, taken within the ends; any motion stops.
    void SetOffset(glm::vec2 offset);
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);

    // Canvas units per second.
    glm::vec2 velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    // Coasting or springing back after a release.
    bool isMoving() const { return moving_; }
    bool atRest() const { return !held_ && !moving_; }
    // The press being held, or the last one, became a drag: its button was not clicked.
    bool pressBecameDrag() const { return pressBecameDrag_; }
    void StopMovement();

    void Update() override;
    void OnDisable() override;

private:
    bool TakesPress();
    bool PointerLocal(glm::vec2& local) const;
    // Whether the top-most target under the pointer belongs to this list.
    bool UnderPointer();
    void Wheel(glm::vec2 notches);
    void Drag(float dt);
    void Coast(float dt);
    void MoveTo(glm::vec2 offset);

    bool held_ = false;
    bool dragging_ = false;
    bool moving_ = false;
    bool pressBecameDrag_ = false;
    glm::vec2 pressPoint_{0.0f};
    glm::vec2 offsetAtPress_{0.0f};
    glm::vec2 velocity_{0.0f};
};

}  // namespace mw
