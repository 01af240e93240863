// Builds the result popups and wires their buttons to the handlers by name.
#include "scene/PopupScene.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"

#include <functional>
#include <string>

namespace mw {

namespace {

// Above the play screen's canvas, and a little nearer the camera so that the depth test keeps the
// popups over it.
constexpr int kPopupSortingOrder = 10;
constexpr float kPopupPlaneDistance = 90.0f;

const glm::vec4 kDim{0.05f, 0.04f, 0.12f, 0.6f};
const glm::vec4 kPanel{0.98f, 0.96f, 1.0f, 1.0f};
const glm::vec4 kInk{0.22f, 0.18f, 0.36f, 1.0f};
const glm::vec4 kGreen{0.30f, 0.74f, 0.42f, 1.0f};
const glm::vec4 kBlue{0.32f, 0.56f, 0.94f, 1.0f};
const glm::vec4 kGrey{0.62f, 0.60f, 0.70f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

RectTransform* Element(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position,
                       glm::vec2 size) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* FullScreen(Scene& scene, const std::string& name, Transform* parent) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->Stretch();
    return rt;
}

Text* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, int fontSize, glm::vec4 color) {
    auto* label = Element(scene, name, parent, position, size)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;  // a press on a caption belongs to what lies under it
    return label;
}

Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position,
                   const std::string& caption, glm::vec4 color, std::string handler, std::function<void()> call) {
    RectTransform* rt = Element(scene, name, parent, position, {640.0f, 150.0f});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = "ui/pill";
    image->color = color;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    button->AddListener(std::move(handler), std::move(call));
    Label(scene, "Text", rt->gameObject()->transform(), {0.0f, 0.0f}, {600.0f, 130.0f}, caption, 64, kWhite);
    return button;
}

// The popup's root fills the screen: a dim backdrop that keeps presses off the board, then the panel.
struct Frame {
    SceneObject* root;
    CanvasGroup* group;
    Transform* panel;
};

Frame PopupFrame(Scene& scene, const std::string& name, Transform* canvas, glm::vec2 panelSize) {
    Frame f{};
    RectTransform* root = FullScreen(scene, name, canvas);
    f.root = root->gameObject();
    f.group = f.root->AddComponent<CanvasGroup>();
    FullScreen(scene, "Dim", f.root->transform())->gameObject()->AddComponent<Image>()->color = kDim;
    RectTransform* panel = Element(scene, "Panel", f.root->transform(), {0.0f, 0.0f}, panelSize);
    auto* image = panel->gameObject()->AddComponent<Image>();
    image->sprite = "ui/rounded/60";
    image->color = kPanel;
    f.panel = panel->gameObject()->transform();
    return f;
}

// The last child, so that it lies over the buttons: clear, but it takes every press while it is on.
SceneObject* Blocker(Scene& scene, Transform* root) {
    RectTransform* che = FullScreen(scene, "Che", root);
    che->gameObject()->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
    che->gameObject()->SetActive(false);
    return che->gameObject();
}

PopupContinue* ContinuePopup(Scene& scene, Transform* canvas) {
    const Frame f = PopupFrame(scene, "PopupContinue", canvas, {900.0f, 1000.0f});
    auto* popup = f.root->AddComponent<PopupContinue>();
    popup->Group = f.group;
    Label(scene, "Title", f.panel, {0.0f, 370.0f}, {820.0f, 140.0f}, "Continue?", 96, kInk);
    Label(scene, "Message", f.panel, {0.0f, 220.0f}, {820.0f, 120.0f}, "Keep playing this level", 56, kInk);
    MakeButton(scene, "ButtonContinue", f.panel, {0.0f, 40.0f}, "500 stars", kGreen, "OnButtonContinue",
               [popup] { popup->OnButtonContinue(); });
    MakeButton(scene, "ButtonWatch", f.panel, {0.0f, -150.0f}, "Watch a video", kBlue, "OnButtonWatch",
               [popup] { popup->OnButtonWatch(); });
    MakeButton(scene, "ButtonCancel", f.panel, {0.0f, -340.0f}, "Give up", kGrey, "OnButtonCancel",
               [popup] { popup->OnButtonCancel(); });
    popup->Che = Blocker(scene, f.root->transform());
    f.root->SetActive(false);
    return popup;
}

PopupVictory* VictoryPopup(Scene& scene, Transform* canvas) {
    const Frame f = PopupFrame(scene, "PopupVictory", canvas, {900.0f, 1000.0f});
    auto* popup = f.root->AddComponent<PopupVictory>();
    popup->Group = f.group;
    Label(scene, "Title", f.panel, {0.0f, 370.0f}, {820.0f, 140.0f}, "Level Complete", 96, kInk);
    // Timed levels show the time that was left; the others a plain banner.
    RectTransform* win1 = Element(scene, "Win1", f.panel, {0.0f, 180.0f}, {820.0f, 220.0f});
    Label(scene, "Caption", win1->gameObject()->transform(), {0.0f, 50.0f}, {820.0f, 90.0f}, "Time left", 52, kInk);
    popup->TextTime =
        Label(scene, "TextTime", win1->gameObject()->transform(), {0.0f, -50.0f}, {820.0f, 110.0f}, "00:00", 84, kInk);
    popup->Win1 = win1->gameObject();
    RectTransform* win2 = Element(scene, "Win2", f.panel, {0.0f, 180.0f}, {820.0f, 220.0f});
    Label(scene, "Caption", win2->gameObject()->transform(), {0.0f, 0.0f}, {820.0f, 120.0f}, "Well done!", 72, kInk);
    popup->Win2 = win2->gameObject();
    win2->gameObject()->SetActive(false);
    MakeButton(scene, "ButtonNext", f.panel, {0.0f, -130.0f}, "Next level", kGreen, "OnButtonNext",
               [popup] { popup->OnButtonNext(); });
    MakeButton(scene, "ButtonRestart", f.panel, {0.0f, -320.0f}, "Replay", kBlue, "OnButtonRestart",
               [popup] { popup->OnButtonRestart(); });
    popup->Che = Blocker(scene, f.root->transform());
    f.root->SetActive(false);
    return popup;
}

PopupConfirm* ConfirmPopup(Scene& scene, Transform* canvas) {
    const Frame f = PopupFrame(scene, "PopupConfirm", canvas, {900.0f, 600.0f});
    auto* popup = f.root->AddComponent<PopupConfirm>();
    Label(scene, "Title", f.panel, {0.0f, 150.0f}, {820.0f, 220.0f}, "Restart is off in endless mode", 60, kInk);
    MakeButton(scene, "ButtonYes", f.panel, {0.0f, -150.0f}, "OK", kGreen, "OnButtonYes",
               [popup] { popup->OnButtonYes(); });
    f.root->SetActive(false);
    return popup;
}

}  // namespace

PopupSceneObjects AddPopupObjects(Scene& scene, Camera* camera) {
    PopupSceneObjects out;
    SceneObject* canvasObject = scene.CreateObject("PopupCanvas");
    out.canvas = canvasObject->AddComponent<Canvas>();
    if (camera != nullptr) {
        out.canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        out.canvas->worldCamera = camera;
        out.canvas->planeDistance = kPopupPlaneDistance;
    } else {
        out.canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    }
    out.canvas->sortingOrder = kPopupSortingOrder;
    canvasObject->AddComponent<CanvasScaler>();
    Transform* root = canvasObject->transform();

    out.popupContinue = ContinuePopup(scene, root);
    out.popupVictory = VictoryPopup(scene, root);
    out.popupConfirm = ConfirmPopup(scene, root);
    return out;
}

}  // namespace mw
