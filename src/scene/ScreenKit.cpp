#include "scene/ScreenKit.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "screens/SafeAreaFitter.h"

#include <algorithm>
#include <utility>

namespace mw::kit {

// The plane distance is used only with a camera; an overlay ignores it.
Canvas* ScreenCanvas(Scene& scene, const std::string& name, Camera* camera, int sortingOrder, float planeDistance) {
    SceneObject* object = scene.CreateObject(name);
    auto* canvas = object->AddComponent<Canvas>();
    if (camera != nullptr) {
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        canvas->planeDistance = planeDistance;
    } else {
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    }
    canvas->sortingOrder = sortingOrder;
    object->AddComponent<CanvasScaler>();
    return canvas;
}

// Each call adds another fitter to the canvas, so call it once per panel, not each time a screen
// is shown.
RectTransform* SafeArea(Scene& scene, Canvas* canvas, Transform* parent) {
    RectTransform* panel = ui::FullScreen(scene, "SafeArea", parent);
    // One fitter per fitted panel, all on the canvas (always awake, so a hidden screen's panel is
    // fitted too when the safe area moves).
    auto* fitter = canvas->gameObject()->AddComponent<SafeAreaFitter>();
    fitter->SafeAreaTransform = panel;
    return panel;
}

namespace {

// Scales its object so that `extent` fits the rectangle of its parent (the safe area): on a
// phone whose notch and home bar leave less than the popup needs, the popup shrinks whole instead
// of reaching under them. Checked when shown and every frame while it shows (a compare at rest).
class KeepWhole : public Behaviour {
public:
    RectTransform* area = nullptr;
    // An extent of zero or less on either axis switches the fitting off.
    glm::vec2 extent{0.0f};

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    // No measured size is negative, so the first Fit with an area set is never taken for a repeat.
    glm::vec2 seen_{-1.0f};

    void Fit() {
        // Returns before recording a size, so a Fit that runs before FittedContent has filled in
        // the fields does not block a later one.
        if (area == nullptr || extent.x <= 0.0f || extent.y <= 0.0f) return;
        const Rect r = area->rect();
        const glm::vec2 size{r.width, r.height};
        // Only the area's size is watched: changing extent alone has no effect until the area
        // changes too.
        if (size == seen_) return;
        seen_ = size;
        if (size.x <= 0.0f || size.y <= 0.0f) return;  // no screen: keep the last scale
        // An extent of 980 x 1418 in an area of 1080 x 1300 gives min(1, 1.10, 0.917) = 0.917; in
        // 1080 x 1920 both ratios exceed 1 and the scale stays 1.
        const float scale = std::min({1.0f, size.x / extent.x, size.y / extent.y});
        const glm::vec3 local{scale, scale, 1.0f};
        if (transform()->localScale() != local) transform()->SetLocalScale(local);
    }
};

// Keeps a list screen's panel as tall as its list: the screen sizes the list when it is first
// shown, and may again.
class GrowWithListPanel : public Behaviour {
public:
    RectTransform* panel = nullptr;
    RectTransform* view = nullptr;
    // In canvas units: the room over the list, the room under it, and how far the panel sits below
    // its anchor.
    float aboveList = 0.0f, belowList = 0.0f, drop = 0.0f;

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit() {
        if (panel == nullptr || view == nullptr) return;
        // The width is kept and only the height follows: a list 1500 tall with 180 above and 40
        // below makes a panel of 1720. The view's own size is only read.
        const glm::vec2 size{panel->sizeDelta().x, aboveList + view->sizeDelta().y + belowList};
        if (panel->sizeDelta() != size) panel->SetSizeDelta(size);
        if (panel->anchoredPosition() != glm::vec2(0.0f, -drop)) panel->SetAnchoredPosition({0.0f, -drop});
    }
};

}  // namespace

// A point of no size fixed to the middle of the panel's top edge. Children placed from its centre
// therefore measure x from the panel's middle and y down from its top.
Transform* ListPanelTop(Scene& scene, RectTransform* panel) {
    RectTransform* top = ui::Element(scene, "Top", panel->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    top->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    top->SetAnchoredPosition({0.0f, 0.0f});
    return top->transform();
}

// Call once per panel: two of these with different numbers would overwrite each other's size every
// frame. It sits on the panel, so it works only while the panel is active.
void GrowWithList(RectTransform* panel, RectTransform* view, float aboveList, float belowList, float drop) {
    auto* grow = panel->gameObject()->AddComponent<GrowWithListPanel>();
    grow->panel = panel;
    grow->view = view;
    grow->aboveList = aboveList;
    grow->belowList = belowList;
    grow->drop = drop;
}

// The content's scale belongs to KeepWhole, so animate a child or a parent instead: a scale set
// here by others is replaced when the safe area changes size.
Transform* FittedContent(Scene& scene, Canvas* canvas, Transform* parent, glm::vec2 extent) {
    RectTransform* area = SafeArea(scene, canvas, parent);
    RectTransform* content = ui::Element(scene, "Content", area->transform(), {0.0f, 0.0f}, extent);
    auto* keep = content->gameObject()->AddComponent<KeepWhole>();
    keep->area = area;
    keep->extent = extent;
    return content->transform();
}

Image* Shape(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
             const std::string& sprite, glm::vec4 color, float degrees) {
    RectTransform* rt = ui::Element(scene, name, parent, position, size);
    if (degrees != 0.0f) rt->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    // A new image is made to ignore presses here; FlatButton leaves its image's setting alone
    // because the button is pressed through it.
    image->raycastTarget = false;
    return image;
}

Button* FlatButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                   const std::string& sprite, glm::vec4 color, std::string handler, std::function<void()> call) {
    RectTransform* rt = ui::Element(scene, name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    button->AddListener(std::move(handler), std::move(call));
    return button;
}

// The lip is a separate sibling named after the button with "Lip" added, made first so that the
// button lies over it. Whoever moves or hides the button must do the same to the lip.
Button* RaisedButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                     const std::string& sprite, glm::vec4 color, std::string handler, std::function<void()> call) {
    Shape(scene, name + "Lip", parent, position + glm::vec2(0.0f, -10.0f), size, sprite, Darker(color, 0.75f));
    return FlatButton(scene, name, parent, position, size, sprite, color, std::move(handler), std::move(call));
}

namespace {

// The band's lip shows under it as a raised key's does; the title sits a little over the band's
// middle, with a margin at each end.
constexpr glm::vec2 kBandLipOffset{0.0f, -10.0f};
constexpr glm::vec2 kBandTitleAt{0.0f, 4.0f};
constexpr float kBandTitleMargin = 40.0f;
constexpr float kBandTitleHeight = 130.0f;
constexpr float kBandLipShade = 0.75f;

// The strokes drawn on the round keys.
constexpr glm::vec2 kCrossArmSize{70.0f, 16.0f};
constexpr glm::vec2 kChevronArmSize{52.0f, 16.0f};
constexpr float kChevronX = -6.0f;
constexpr float kChevronArmY = 14.0f;

}  // namespace

Text* TitleBand(Scene& scene, Transform* parent, glm::vec2 position, float width, const std::string& title,
                glm::vec4 color, int fontSize) {
    const glm::vec2 size{width, kTitleBandHeight};
    Shape(scene, "TitleBandLip", parent, position + kBandLipOffset, size, "ui/pill", Darker(color, kBandLipShade));
    Image* band = Shape(scene, "TitleBand", parent, position, size, "ui/pill", color);
    return ui::Label(scene, "Title", band->gameObject()->transform(), kBandTitleAt,
                     {width - kBandTitleMargin, kBandTitleHeight}, title, fontSize, kWhite);
}

Button* CrossKey(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, std::string handler,
                 std::function<void()> call) {
    Button* key = RaisedButton(scene, name, parent, position, kRoundKeySize, "ui/circle", kRed, std::move(handler),
                               std::move(call));
    for (const float degrees : {45.0f, -45.0f})
        Shape(scene, "Cross", key->gameObject()->transform(), {0.0f, 0.0f}, kCrossArmSize, "ui/pill", kWhite, degrees);
    return key;
}

Button* ChevronKey(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, std::string handler,
                   std::function<void()> call) {
    Button* key = RaisedButton(scene, name, parent, position, kRoundKeySize, "ui/circle", kRed, std::move(handler),
                               std::move(call));
    for (const float degrees : {45.0f, -45.0f})
        Shape(scene, "Chevron", key->gameObject()->transform(),
              {kChevronX, degrees > 0 ? kChevronArmY : -kChevronArmY}, kChevronArmSize, "ui/pill", kWhite, degrees);
    return key;
}

Text* Caption(Scene& scene, Button* button, const std::string& text, int fontSize, glm::vec4 color) {
    RectTransform* rt = button->gameObject()->GetComponent<RectTransform>();
    // A 520 x 150 button gets a 468 x 135 caption. The size is read once, so a button resized
    // later keeps its old caption box.
    const glm::vec2 size = rt != nullptr ? rt->sizeDelta() * 0.9f : glm::vec2(300.0f, 100.0f);
    return ui::Label(scene, "Text", button->gameObject()->transform(), {0.0f, 0.0f}, size, text, fontSize, color);
}

}  // namespace mw::kit
