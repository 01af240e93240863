// The settings popup's share of the play scene: its own canvas just above the result popups, a
// dimmed backdrop, the panel with the sound, music and vibration switches, the back, home and
// restart buttons and the privacy-policy link, and the blocker of its fade-out. It starts hidden.
#pragma once

namespace mw {

class Scene;
class Canvas;
class Camera;
class SettingController;

struct SettingsSceneObjects {
    Canvas* canvas = nullptr;
    SettingController* popupSetting = nullptr;
};

// The canvas is seen through `camera` (null: an overlay in screen pixels). The privacy link comes
// from the play settings of the content folder.
SettingsSceneObjects AddSettingsObjects(Scene& scene, Camera* camera);

}  // namespace mw
