// Builds the settings popup and wires its buttons to the handlers by name. The icons and the
// switches are drawn from the renderer's built-in shapes (pills, circles, rounded bars).
#include "scene/SettingsScene.h"

#include "scene/CanvasOrder.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "scene/ScreenKit.h"
#include "scene/Settings.h"
#include "platform/services/LinkOpener.h"
#include "screens/Notice.h"
#include "screens/OpenScreens.h"
#include "screens/SettingController.h"
#include "text/Texts.h"

#include <functional>
#include <string>

namespace mw {

namespace {

using kit::FlatButton;
using kit::RaisedButton;
using kit::Shape;
using ui::Element;
using ui::FullScreen;
using ui::Label;
using kit::kDim;
using kit::kPanel;
using kit::kRow;
using kit::kInk;
using kit::kBlue;
using kit::kOrange;
using kit::kWhite;
using kit::kClear;

// Just above the result popups (10 at 90 units), so that settings opened over one stay on top;
// far below the ads gateway's blocker and the ads themselves.
constexpr float kSettingsPlaneDistance = 85.0f;

const glm::vec4 kSwitchOff{0.78f, 0.77f, 0.84f, 1.0f};
const glm::vec4 kPink{0.93f, 0.42f, 0.70f, 1.0f};
const glm::vec4 kTeal{0.20f, 0.70f, 0.74f, 1.0f};
const glm::vec4 kLink{0.40f, 0.36f, 0.78f, 1.0f};
const glm::vec4 kLeaf{0.36f, 0.66f, 0.36f, 1.0f};
const glm::vec4 kSky{0.30f, 0.55f, 0.90f, 1.0f};
const glm::vec4 kPlum{0.60f, 0.42f, 0.80f, 1.0f};

// The panel and its seven rows (six switches and the language): rows 140 units high every 160, the
// panel tall enough for them, the two buttons and the link, and inside the 1920 units of the
// reference screen's height with its title band (the canvas matches the width, so a taller screen
// only gains room).
constexpr float kPanelHeight = 1600.0f;
constexpr float kPanelTop = kPanelHeight * 0.5f;
constexpr float kFirstRowY = 640.0f;
constexpr float kRowStep = 160.0f;
const glm::vec2 kRowSize{800.0f, 140.0f};

const glm::vec2 kSwitchSize{200.0f, 100.0f};
constexpr float kKnob = 80.0f;

// The icons in the row badges, white on the badge's colour, drawn in a 110-unit circle.
void SoundIcon(Scene& scene, Transform* badge) {
    // Volume bars rising to the right.
    const float heights[] = {22.0f, 38.0f, 54.0f};
    for (int i = 0; i < 3; ++i)
        Shape(scene, "Bar", badge, {-20.0f + 20.0f * static_cast<float>(i), -27.0f + heights[i] * 0.5f},
              {13.0f, heights[i]}, "ui/pill", kWhite);
}

void MusicIcon(Scene& scene, Transform* badge) {
    // A quaver: head, stem and flag.
    Shape(scene, "Head", badge, {-9.0f, -18.0f}, {30.0f, 26.0f}, "ui/circle", kWhite);
    Shape(scene, "Stem", badge, {4.0f, 6.0f}, {8.0f, 52.0f}, "ui/pill", kWhite);
    Shape(scene, "Flag", badge, {14.0f, 23.0f}, {8.0f, 28.0f}, "ui/pill", kWhite, 40.0f);
}

void VibrationIcon(Scene& scene, Transform* badge, glm::vec4 badgeColor) {
    // A phone with a tremor line at each side.
    Shape(scene, "Phone", badge, {0.0f, 0.0f}, {34.0f, 56.0f}, "ui/rounded/8", kWhite);
    Shape(scene, "Screen", badge, {0.0f, 1.0f}, {24.0f, 40.0f}, "ui/rounded/3", badgeColor);
    for (const float side : {-1.0f, 1.0f}) {
        Shape(scene, "Tremor", badge, {side * 29.0f, 0.0f}, {6.0f, 30.0f}, "ui/pill", kWhite);
        Shape(scene, "Tremor", badge, {side * 40.0f, 0.0f}, {6.0f, 18.0f}, "ui/pill", kWhite);
    }
}

void RelaxedIcon(Scene& scene, Transform* badge, glm::vec4 badgeColor) {
    // A clock face whose hands rest.
    Shape(scene, "Face", badge, {0.0f, 0.0f}, {66.0f, 66.0f}, "ui/circle", kWhite);
    Shape(scene, "Dial", badge, {0.0f, 0.0f}, {50.0f, 50.0f}, "ui/circle", badgeColor);
    Shape(scene, "Hour", badge, {0.0f, 8.0f}, {8.0f, 22.0f}, "ui/pill", kWhite);
    Shape(scene, "Minute", badge, {8.0f, 0.0f}, {22.0f, 8.0f}, "ui/pill", kWhite);
}

void PictureAssistIcon(Scene& scene, Transform* badge) {
    // Three marks of different outlines.
    Shape(scene, "Circle", badge, {-20.0f, 16.0f}, {32.0f, 32.0f}, "ui/circle", kWhite);
    Shape(scene, "Square", badge, {20.0f, 16.0f}, {28.0f, 28.0f}, "ui/rounded/3", kWhite);
    Shape(scene, "Star", badge, {0.0f, -20.0f}, {40.0f, 40.0f}, "ui/star", kWhite);
}

void LessMotionIcon(Scene& scene, Transform* badge) {
    // Still lines: three level bars of equal length.
    for (int i = 0; i < 3; ++i)
        Shape(scene, "Line", badge, {0.0f, 20.0f - 20.0f * static_cast<float>(i)}, {56.0f, 10.0f}, "ui/pill", kWhite);
}

// A switch: the grey track with its knob at the left is the off look; the "On" child covers it
// in colour with the knob at the right, and is the face the controller shows and hides.
SceneObject* Switch(Scene& scene, const std::string& name, Transform* row, glm::vec2 position,
                    const std::string& handler, std::function<void()> call) {
    Button* button = FlatButton(scene, name, row, position, kSwitchSize, "ui/pill", kSwitchOff, handler, std::move(call));
    Transform* t = button->gameObject()->transform();
    const float knobX = (kSwitchSize.x - kSwitchSize.y) * 0.5f;
    Localized(Label(scene, "Off", t, {knobX - 12.0f, 0.0f}, {100.0f, 80.0f}, "", 34, kWhite), "settings.off");
    Shape(scene, "Knob", t, {-knobX, 0.0f}, {kKnob, kKnob}, "ui/circle", kWhite);
    Image* on = Shape(scene, "On", t, {0.0f, 0.0f}, kSwitchSize, "ui/pill", kit::kGreen);
    Transform* onT = on->gameObject()->transform();
    Localized(Label(scene, "Text", onT, {-knobX + 10.0f, 0.0f}, {100.0f, 80.0f}, "", 34, kWhite), "settings.on");
    Shape(scene, "Knob", onT, {knobX, 0.0f}, {kKnob, kKnob}, "ui/circle", kWhite);
    return on->gameObject();
}

struct RowParts {
    Transform* row;
    Transform* badge;
};

// `captionKey` names the caption's text; a row with a wider control than a switch gives its caption
// less room.
RowParts Row(Scene& scene, const std::string& name, Transform* panel, float y, const std::string& captionKey,
             glm::vec4 badgeColor, float captionWidth = 390.0f) {
    Image* row = Shape(scene, name, panel, {0.0f, y}, kRowSize, "ui/rounded/40", kRow);
    Transform* t = row->gameObject()->transform();
    Image* badge = Shape(scene, "Icon", t, {-320.0f, 0.0f}, {110.0f, 110.0f}, "ui/circle", badgeColor);
    Localized(Label(scene, "Caption", t, {-245.0f + captionWidth * 0.5f, 0.0f}, {captionWidth, 100.0f}, "", 50, kInk,
                    TextAnchor::MiddleLeft),
              captionKey);
    return {t, badge->gameObject()->transform()};
}

// The panel's extent: the shadow under it, the title band over it and a margin.
constexpr glm::vec2 kContentExtent{960.0f, 1760.0f + 48.0f};
constexpr float kPanelWidth = 920.0f;
constexpr float kPanelY = -20.0f;
constexpr float kShadowY = -38.0f;
constexpr glm::vec4 kShadow{0.08f, 0.05f, 0.20f, 0.35f};

// The title on a band over the panel's top edge, the close button on its top right corner.
constexpr float kBandRise = 25.0f;
constexpr float kBandWidth = 620.0f;
constexpr float kBackX = 400.0f;
constexpr float kBackDrop = 35.0f;

// Each row's switch stands at its right.
constexpr glm::vec2 kSwitchAt{270.0f, 0.0f};

// Home and restart side by side under the last row, the privacy link under them and the notice
// that stands in for a browser under the link.
constexpr float kButtonsUnderRows = 190.0f;
constexpr float kButtonX = 205.0f;
constexpr glm::vec2 kButtonSize{370.0f, 150.0f};
constexpr glm::vec2 kButtonTextSize{340.0f, 130.0f};
constexpr int kButtonFont = 60;
constexpr float kLinkUnderButtons = 170.0f;
constexpr glm::vec2 kLinkSize{520.0f, 110.0f};
constexpr glm::vec2 kLinkTextAt{0.0f, 4.0f};
constexpr glm::vec2 kLinkTextSize{500.0f, 90.0f};
constexpr int kLinkFont = 50;
constexpr glm::vec2 kUnderlineAt{0.0f, -32.0f};
constexpr glm::vec2 kUnderlineSize{360.0f, 5.0f};
constexpr float kNoticeUnderButtons = 245.0f;
constexpr glm::vec2 kNoticeSize{880.0f, 50.0f};
constexpr int kNoticeFont = 28;
constexpr float kNoticeSeconds = 8.0f;

float RowY(int i) { return kFirstRowY - kRowStep * static_cast<float>(i); }

// The root fills the screen: the backdrop keeps presses off the board while the popup is up.
SettingController* PopupRoot(Scene& scene, Canvas* canvas) {
    RectTransform* rootRt = FullScreen(scene, "PopupSetting", canvas->gameObject()->transform());
    SceneObject* root = rootRt->gameObject();
    auto* popup = root->AddComponent<SettingController>();
    popup->CanvasGroup = root->AddComponent<CanvasGroup>();
    popup->privacyLink = ReadPlaySettings(scene.contentDir()).privacyLink;
    FullScreen(scene, "Dim", root->transform())->gameObject()->AddComponent<Image>()->color = kDim;
    return popup;
}

Transform* Panel(Scene& scene, Canvas* canvas, Transform* rootT) {
    Transform* content = kit::FittedContent(scene, canvas, rootT, kContentExtent);
    Shape(scene, "PanelShadow", content, {0.0f, kShadowY}, {kPanelWidth, kPanelHeight}, "ui/rounded/60", kShadow);
    RectTransform* panelRt = Element(scene, "Panel", content, {0.0f, kPanelY}, {kPanelWidth, kPanelHeight});
    auto* panelImage = panelRt->gameObject()->AddComponent<Image>();
    panelImage->sprite = "ui/rounded/60";
    panelImage->color = kPanel;
    return panelRt->gameObject()->transform();
}

void AddTitle(Scene& scene, Transform* panel, SettingController* popup) {
    Localized(kit::TitleBand(scene, panel, {0.0f, kPanelTop + kBandRise}, kBandWidth, "", kit::kPurple), "settings.title");
    kit::CrossKey(scene, "ButtonBack", panel, {kBackX, kPanelTop - kBackDrop}, "OnButtonBack",
                  [popup] { popup->OnButtonBack(); });
}

// The six switch rows, top to bottom; the controller shows and hides each switch's "On" face.
void AddSwitchRows(Scene& scene, Transform* panel, SettingController* popup) {
    const RowParts sound = Row(scene, "RowSound", panel, RowY(0), "settings.sound", kOrange);
    SoundIcon(scene, sound.badge);
    popup->ObjectSoundOn =
        Switch(scene, "SwitchSound", sound.row, kSwitchAt, "OnButtonSound", [popup] { popup->OnButtonSound(); });
    const RowParts music = Row(scene, "RowMusic", panel, RowY(1), "settings.music", kPink);
    MusicIcon(scene, music.badge);
    popup->ObjectMusicOn =
        Switch(scene, "SwitchMusic", music.row, kSwitchAt, "OnButtonMusic", [popup] { popup->OnButtonMusic(); });
    const RowParts vibration = Row(scene, "RowVibration", panel, RowY(2), "settings.vibration", kTeal);
    VibrationIcon(scene, vibration.badge, kTeal);
    popup->ObjectVibrationOn = Switch(scene, "SwitchVibration", vibration.row, kSwitchAt, "OnButtonVibration",
                                      [popup] { popup->OnButtonVibration(); });
    const RowParts relaxed = Row(scene, "RowRelaxed", panel, RowY(3), "settings.relaxed", kLeaf);
    RelaxedIcon(scene, relaxed.badge, kLeaf);
    popup->ObjectRelaxedOn = Switch(scene, "SwitchRelaxed", relaxed.row, kSwitchAt, "OnButtonRelaxed",
                                    [popup] { popup->OnButtonRelaxed(); });
    const RowParts assist = Row(scene, "RowPictureAssist", panel, RowY(4), "settings.picture_assist", kSky);
    PictureAssistIcon(scene, assist.badge);
    popup->ObjectPictureAssistOn = Switch(scene, "SwitchPictureAssist", assist.row, kSwitchAt, "OnButtonPictureAssist",
                                          [popup] { popup->OnButtonPictureAssist(); });
    const RowParts calm = Row(scene, "RowLessMotion", panel, RowY(5), "settings.less_motion", kPlum);
    LessMotionIcon(scene, calm.badge);
    popup->ObjectLessMotionOn = Switch(scene, "SwitchLessMotion", calm.row, kSwitchAt, "OnButtonLessMotion",
                                       [popup] { popup->OnButtonLessMotion(); });
}

void LanguageIcon(Scene& scene, Transform* badge, glm::vec4 badgeColor) {
    // A globe: a disc with its equator and a meridian.
    Shape(scene, "Globe", badge, {0.0f, 0.0f}, {66.0f, 66.0f}, "ui/circle", kWhite);
    Shape(scene, "Sea", badge, {0.0f, 0.0f}, {24.0f, 52.0f}, "ui/circle", badgeColor);
    Shape(scene, "Land", badge, {0.0f, 0.0f}, {14.0f, 44.0f}, "ui/circle", kWhite);
    Shape(scene, "Equator", badge, {0.0f, 0.0f}, {58.0f, 7.0f}, "ui/pill", badgeColor);
}

// The language row: its button names the language shown and moves on to the next at each press.
constexpr glm::vec2 kLanguageButtonAt{215.0f, 0.0f};
constexpr glm::vec2 kLanguageButtonSize{310.0f, 100.0f};
constexpr glm::vec2 kLanguageTextSize{280.0f, 80.0f};
const glm::vec4 kAmber{0.95f, 0.62f, 0.15f, 1.0f};

void AddLanguageRow(Scene& scene, Transform* panel, SettingController* popup) {
    const RowParts row = Row(scene, "RowLanguage", panel, RowY(6), "settings.language", kAmber, 280.0f);
    LanguageIcon(scene, row.badge, kAmber);
    Button* button = FlatButton(scene, "ButtonLanguage", row.row, kLanguageButtonAt, kLanguageButtonSize, "ui/pill",
                                kAmber, "OnButtonLanguage", [popup] { popup->OnButtonLanguage(); });
    popup->languageLabel =
        Label(scene, "Text", button->gameObject()->transform(), {0.0f, 0.0f}, kLanguageTextSize, "", 40, kWhite);
}

void AddHomeAndRestart(Scene& scene, Transform* panel, SettingController* popup, float buttonsY) {
    Button* home = RaisedButton(scene, "ButtonHome", panel, {-kButtonX, buttonsY}, kButtonSize, "ui/pill", kBlue,
                                "OnButtonHome", [popup] { popup->OnButtonHome(); });
    Localized(Label(scene, "Text", home->gameObject()->transform(), {0.0f, 0.0f}, kButtonTextSize, "", kButtonFont, kWhite),
              "settings.home");
    Button* restart = RaisedButton(scene, "ButtonRestart", panel, {kButtonX, buttonsY}, kButtonSize, "ui/pill",
                                   kit::kGreen, "OnButtonRestart", [popup] { popup->OnButtonRestart(); });
    Localized(Label(scene, "Text", restart->gameObject()->transform(), {0.0f, 0.0f}, kButtonTextSize, "", kButtonFont,
                    kWhite),
              "settings.restart");
}

// A text link: a clear button the size of its caption, underlined.
// When no browser takes the link, the address is shown to be typed in by hand.
// Watches a link just handed to the browser for a while: a browser command that ends with an error
// after it started shows the address, as a command that cannot start does at once.
class LinkWatch : public Behaviour {
public:
    Notice* notice = nullptr;
    static constexpr float kWatchSeconds = 20.0f;

    void Watch(std::string link) {
        link_ = std::move(link);
        left_ = kWatchSeconds;
    }
    void Update() override {
        if (left_ <= 0.0f) return;
        left_ -= time().unscaledDeltaTime;
        if (!scene().System<LinkSystem>().LastOpenFailed()) return;
        left_ = 0.0f;
        if (notice != nullptr) notice->Show("No browser opened it: " + link_);
    }

private:
    std::string link_;
    float left_ = 0.0f;
};

void AddPrivacyLink(Scene& scene, Transform* panel, SettingController* popup, float buttonsY) {
    auto* notice = Label(scene, "LinkNotice", panel, {0.0f, buttonsY - kNoticeUnderButtons}, kNoticeSize, "",
                         kNoticeFont, kLink)
                       ->gameObject()->AddComponent<Notice>();
    notice->label = notice->gameObject()->GetComponent<Text>();
    notice->seconds = kNoticeSeconds;
    auto* watch = notice->gameObject()->AddComponent<LinkWatch>();
    watch->notice = notice;
    Button* privacy = FlatButton(scene, "ButtonPrivacy", panel, {0.0f, buttonsY - kLinkUnderButtons}, kLinkSize,
                                 "ui/white", kClear, "OnButtonPrivacy", [&scene, popup, notice, watch] {
                                     const std::string& link = popup->privacyLink;
                                     if (scene.System<LinkSystem>().OpenLink(link)) watch->Watch(link);
                                     else if (IsSafeWebLink(link)) notice->Show(Tr(scene, "settings.no_browser", {{"link", link}}));
                                 });
    Transform* privacyT = privacy->gameObject()->transform();
    Localized(Label(scene, "Text", privacyT, kLinkTextAt, kLinkTextSize, "", kLinkFont, kLink), "settings.privacy");
    Shape(scene, "Underline", privacyT, kUnderlineAt, kUnderlineSize, "ui/pill", kLink);
}

// The blocker is the last child, over everything else: clear, but it takes every press while on.
// Escape closes the popup as its back button does (WirePopupFlow makes Escape open it over play).
void AddBlockerAndBackKey(Scene& scene, SettingController* popup) {
    SceneObject* root = popup->gameObject();
    RectTransform* che = FullScreen(scene, "Blocker", root->transform());
    che->gameObject()->AddComponent<Image>()->color = kClear;
    che->gameObject()->SetActive(false);
    popup->blocker = che->gameObject();
    auto* entry = root->AddComponent<OpenScreen>();
    entry->name = "PopupSetting";
    entry->close = [popup] { popup->OnButtonBack(); };
}

}  // namespace

SettingsSceneObjects AddSettingsObjects(Scene& scene, Camera* camera) {
    SettingsSceneObjects out;
    out.canvas = kit::ScreenCanvas(scene, "SettingCanvas", camera, canvas_order::kSettings, kSettingsPlaneDistance);
    SettingController* popup = PopupRoot(scene, out.canvas);
    out.popupSetting = popup;
    Transform* panel = Panel(scene, out.canvas, popup->gameObject()->transform());
    AddTitle(scene, panel, popup);
    AddSwitchRows(scene, panel, popup);
    AddLanguageRow(scene, panel, popup);
    const float buttonsY = RowY(6) - kButtonsUnderRows;
    AddHomeAndRestart(scene, panel, popup, buttonsY);
    AddPrivacyLink(scene, panel, popup, buttonsY);
    AddBlockerAndBackKey(scene, popup);
    // The popup hides itself when it wakes, after reading the switches into its faces.
    return out;
}

}  // namespace mw
