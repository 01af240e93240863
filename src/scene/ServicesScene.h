// The services share of the play scene: the local ad network with its overlay, the ads gateway with
// its blocker `blocker`, the attribution tracker and its app token, the remote configuration loader with
// its service, and the reminders' controller on the store in the data folder. The keys, tokens, ad
// unit identifiers and the configuration's source come from the "ads", "attribution" and
// "remoteConfig" objects of content/settings.json.
#pragma once

#include "platform/core/Handle.h"
#include "platform/services/AttributionService.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalRemoteConfig.h"

#include <memory>
#include <string>

namespace mw {

class Scene;
class SceneObject;
class AdCover;
class PluginController;
class AttributionTracking;
class AttributionConfig;
class RemoteConfigLoader;
class NotificationController;

struct ServicesSettings {
    std::string sdkKey = "local-sdk-key";
    std::string bannerAdUnitId = "local-banner-unit";
    std::string adUnitId = "local-interstitial-unit";
    std::string adUnitIdReward = "local-rewarded-unit";
    std::string appToken = "local-app-token";
    LocalAdSettings network;
    // The "remoteConfig" object.
    RemoteConfigSettings remoteConfig;
    // The calendar clock of the remote configuration and the reminders (tests set their own).
    WallClock clock;
};

// The settings in a settings file's text; what is missing, of the wrong kind or out of range keeps its
// default (and a bad file gives all defaults). A warning names each value refused; a number out of
// range is shown with its range, a text never (keys and tokens stay out of the log).
ServicesSettings ParseServicesSettings(const std::string& text);
// The same from settings.json in the content folder; a missing file gives the defaults.
ServicesSettings ReadServicesSettings(const std::string& contentDir);

struct ServicesSceneObjects {
    PluginController* plugin = nullptr;
    LocalAdNetwork* network = nullptr;
    SceneObject* che = nullptr;
    AttributionTracking* tracking = nullptr;
    AttributionConfig* config = nullptr;
    RemoteConfigLoader* remoteConfig = nullptr;
    NotificationController* notifications = nullptr;
};

// Creates the objects (not yet awake). `cover` is what an advertisement covers (the gameplay
// controller); with none an ad holds nothing. `attribution` replaces the local service (tests).
ServicesSceneObjects AddServicesObjects(Scene& scene, const ServicesSettings& settings,
                                        Handle<AdCover> cover = nullptr,
                                        std::unique_ptr<AttributionService> attribution = nullptr);
// The same with the settings of the scene's content folder.
ServicesSceneObjects AddServicesObjects(Scene& scene, Handle<AdCover> cover = nullptr);

}  // namespace mw
