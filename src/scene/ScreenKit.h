// The palette and the pieces that the screens built in code are made of: pictures that take no
// presses, buttons with a caption, raised keys standing on a darker lip, and the canvas a screen
// sits on. Sizes are in the canvas's reference units (1080 x 1920), positions from the parent's
// centre, as ui::Element places them.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>

namespace mw {

class Scene;
class Transform;
class Camera;
class Canvas;
class Image;
class Button;
class Text;
class RectTransform;

namespace kit {

inline constexpr glm::vec4 kDim{0.05f, 0.04f, 0.12f, 0.6f};
inline constexpr glm::vec4 kPanel{0.98f, 0.96f, 1.0f, 1.0f};
inline constexpr glm::vec4 kRow{0.92f, 0.90f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.22f, 0.18f, 0.36f, 1.0f};
inline constexpr glm::vec4 kPurple{0.52f, 0.40f, 0.92f, 1.0f};
inline constexpr glm::vec4 kGreen{0.30f, 0.74f, 0.42f, 1.0f};
inline constexpr glm::vec4 kBlue{0.32f, 0.56f, 0.94f, 1.0f};
inline constexpr glm::vec4 kGrey{0.62f, 0.60f, 0.70f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.62f, 0.25f, 1.0f};
inline constexpr glm::vec4 kRed{0.95f, 0.40f, 0.45f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.25f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

inline glm::vec4 Darker(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The home screen's row of three keys under its title (puzzles, challenges, skins): one size and one
// type size for all three.
inline constexpr glm::vec2 kHomeRowKeySize{310.0f, 130.0f};
inline constexpr int kHomeRowKeyFont = 48;

// A canvas of its own, seen through `camera` at `planeDistance` (null camera: a screen overlay),
// sorted by `sortingOrder` among the others, scaled from the reference resolution.
Canvas* ScreenCanvas(Scene& scene, const std::string& name, Camera* camera, int sortingOrder, float planeDistance);

// The part of `parent` (a full-screen layer of `canvas`) clear of the phone's notch, rounded corners
// and home bar: a stretched panel that a SafeAreaFitter on the canvas keeps inside the screen's safe
// area. A screen's backdrop stays on `parent`, covering the whole screen; what must be seen and
// pressed goes on the panel.
RectTransform* SafeArea(Scene& scene, Canvas* canvas, Transform* parent);

// A popup's content on a safe-area panel of `parent`: an element `extent` canvas units large at the
// panel's centre (lay the popup out from its centre as on the whole screen), shrunk about its centre
// while the safe area is shorter or narrower than `extent`, never grown.
Transform* FittedContent(Scene& scene, Canvas* canvas, Transform* parent, glm::vec2 extent);
// The extent of the skin shop's popup: a 1020 x 1660 panel 10 units under the centre, its title band
// 855 units over it, and a margin.
inline constexpr glm::vec2 kListPopupExtent{1040.0f, 2.0f * 855.0f + 48.0f};

// A list screen's panel, `drop` units under the centre of `area` (its safe area): what stands on it
// hangs from the returned top edge, and the panel is kept as tall as its list `view` makes it
// (`aboveList` units over the list's top, `belowList` under its bottom), so that a list made taller
// on a taller screen stays inside it.
Transform* ListPanelTop(Scene& scene, RectTransform* panel);
void GrowWithList(RectTransform* panel, RectTransform* view, float aboveList, float belowList, float drop);

// A picture that takes no presses: a press on it belongs to the button or panel under it.
Image* Shape(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
             const std::string& sprite, glm::vec4 color, float degrees = 0.0f);

// A button drawn as `sprite` in `color`, its handler named for the driver and the scripts.
Button* FlatButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                   const std::string& sprite, glm::vec4 color, std::string handler, std::function<void()> call);

// A pressable key: the button standing on a darker lip 10 units below it.
Button* RaisedButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                     const std::string& sprite, glm::vec4 color, std::string handler, std::function<void()> call);

// A screen's title: a pill band in `color`, `width` units wide and centred at `position`, standing on
// a darker lip as a raised key does, with the title in white across it. Returns the title.
inline constexpr float kTitleBandHeight = 150.0f;
inline constexpr int kTitleFont = 84;
Text* TitleBand(Scene& scene, Transform* parent, glm::vec2 position, float width, const std::string& title,
                glm::vec4 color, int fontSize = kTitleFont);

// The round red keys at a panel's corner: a white cross closes the screen, a left-pointing chevron
// goes back to the one it came from.
inline constexpr glm::vec2 kRoundKeySize{130.0f, 130.0f};
Button* CrossKey(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, std::string handler,
                 std::function<void()> call);
Button* ChevronKey(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, std::string handler,
                   std::function<void()> call);

// A white caption filling most of a button.
Text* Caption(Scene& scene, Button* button, const std::string& text, int fontSize, glm::vec4 color = kWhite);

}  // namespace kit
}  // namespace mw
