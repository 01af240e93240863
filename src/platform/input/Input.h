// The primary pointer (mouse or first touch), the pointer movement axes and the keys, as one frame
// sees them. A backend (window, headless driver) feeds events between frames; the scene closes the
// frame with EndFrame(), which clears what was only true for that frame.
#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Input {
public:
    // --- read by the game -------------------------------------------------------------------
    // Button 0 is the primary pointer; other buttons are never pressed (one pointer on a phone).
    bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame_; }
    // Pixels, origin at the bottom left of the screen.
    glm::vec2 mousePosition() const { return position_; }
    // "Mouse X" and "Mouse Y": the pointer's movement during this frame in pixels times the
    // sensitivity; any other name reads 0.
    float GetAxis(std::string_view name) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    bool anyKeyDown() const { return !keysDown_.empty() || pressedThisFrame_; }
    // The mouse wheel's turn during this frame, in notches: y > 0 away from the user (up), x > 0 to
    // the right. A phone has none.
    glm::vec2 mouseScrollDelta() const { return scroll_; }
    // Whether the player did anything this frame: pressed, moved, released, scrolled, typed.
    bool anyThisFrame() const {
        return pressedThisFrame_ || releasedThisFrame_ || position_ != frameStart_ || scroll_ != glm::vec2(0, 0) ||
               !keysDown_.empty() || !keysUp_.empty();
    }

    float sensitivity = 0.1f;

    // --- fed by a backend -------------------------------------------------------------------
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    // Key names are lower case: "a" ... "z", "0" ... "9", "space", "escape", "return", "left",
    // "right", "up", "down", "backspace", "tab", "f1" ... "f12".
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    void Scroll(glm::vec2 notches) { scroll_ += notches; }
    // Forget everything held (focus lost).
    void ReleaseAll();

    // Called by the scene after the frame's behaviours ran.
    void EndFrame();

private:
    static bool Has(const std::vector<std::string>& list, std::string_view key);

    glm::vec2 position_{0, 0};
    glm::vec2 frameStart_{0, 0};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    glm::vec2 scroll_{0, 0};
    std::vector<std::string> keysHeld_;
    std::vector<std::string> keysDown_;
    std::vector<std::string> keysUp_;
};

}  // namespace mw
