// Builds the ads gateway, the local network and the attribution objects, from the settings file.
#include "scene/ServicesScene.h"

#include "scene/CanvasOrder.h"
#include "platform/assets/Assets.h"
#include "platform/core/DestroyWatch.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AttributionConfig.h"
#include "services/AttributionTracking.h"
#include "services/PlayContext.h"
#include "services/PluginController.h"
#include "services/NotificationController.h"
#include "services/RemoteConfigLoader.h"
#include "platform/services/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace mw {

namespace {

// Above the popups, under the ad overlay: it keeps presses off the game while an ad is requested.

void ReadText(const nlohmann::json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_string() && !it->get<std::string>().empty())
        out = it->get<std::string>();
    else
        Log::Warning(std::string("settings: ") + key + " is not a text, keeping the default");
}

// A number in [low, high] under `key` of the section named `section` ("ads.local"); anything else
// keeps the default, with a warning naming the key (and, for a number out of range, the value and
// the range).
void ReadNumber(const nlohmann::json& object, const char* section, const char* key, double low, double high,
                double& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    const double v = it->is_number() ? it->get<double>() : 0.0;
    if (!it->is_number() || !std::isfinite(v))
        Log::Warningf("settings: {}.{} is not a number, keeping the default", section, key);
    else if (v < low || v > high)
        Log::Warningf("settings: {}.{} {} is outside its range {} to {}, keeping the default {}", section, key, v, low,
                      high, out);
    else
        out = v;
}

}  // namespace

ServicesSettings ParseServicesSettings(const std::string& text) {
    ServicesSettings s;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("settings: not a JSON object, ads and attribution use their defaults");
        return s;
    }
    // A section of the wrong kind is named once; its values keep their defaults.
    auto section = [&](const nlohmann::json& parent, const char* key) -> const nlohmann::json* {
        auto it = parent.find(key);
        if (it == parent.end()) return nullptr;
        if (it->is_object()) return &*it;
        Log::Warning(std::string("settings: ") + key + " is not an object, keeping its defaults");
        return nullptr;
    };
    if (const nlohmann::json* ads = section(root, "ads")) {
        ReadText(*ads, "sdkKey", s.sdkKey);
        ReadText(*ads, "bannerAdUnitId", s.bannerAdUnitId);
        ReadText(*ads, "adUnitId", s.adUnitId);
        ReadText(*ads, "adUnitIdReward", s.adUnitIdReward);
        if (const nlohmann::json* local = section(*ads, "local")) {
            ReadNumber(*local, "ads.local", "fillRate", 0.0, 1.0, s.network.fillRate);
            ReadNumber(*local, "ads.local", "loadSeconds", 0.0, 600.0, s.network.loadSeconds);
            ReadNumber(*local, "ads.local", "closeSeconds", 0.0, 600.0, s.network.closeSeconds);
            ReadNumber(*local, "ads.local", "rewardSeconds", 0.0, 600.0, s.network.rewardSeconds);
            ReadNumber(*local, "ads.local", "revenue", 0.0, 1000.0, s.network.revenue);
        }
    }
    if (const nlohmann::json* remote = section(root, "remoteConfig")) {
        RemoteConfigSettings& r = s.remoteConfig;
        // An empty source is allowed: it switches the remote configuration off.
        if (auto source = remote->find("source"); source != remote->end()) {
            if (source->is_string())
                r.source = source->get<std::string>();
            else
                Log::Warning("settings: remoteConfig.source is not a text, keeping the default");
        }
        ReadNumber(*remote, "remoteConfig", "minimumFetchIntervalSeconds", 0.0, 86400.0, r.minimumFetchIntervalSeconds);
        ReadNumber(*remote, "remoteConfig", "connectTimeoutSeconds", 0.1, 120.0, r.connectTimeoutSeconds);
        ReadNumber(*remote, "remoteConfig", "timeoutSeconds", 0.1, 600.0, r.timeoutSeconds);
        double maxBody = static_cast<double>(r.maxBodyBytes);
        ReadNumber(*remote, "remoteConfig", "maxBodyBytes", 16.0, 16.0 * 1024 * 1024, maxBody);
        r.maxBodyBytes = static_cast<std::size_t>(maxBody);
    }
    if (const nlohmann::json* attribution = section(root, "attribution")) ReadText(*attribution, "appToken", s.appToken);
    return s;
}

// A settings file that cannot be loaded gives the defaults with no warning from here. One that
// loads but does not parse also gives the defaults, after a warning.
ServicesSettings ReadServicesSettings(const std::string& contentDir) {
    const AssetData data = Assets(contentDir).LoadBytes("settings.json");
    if (!data) return ServicesSettings{};
    return ParseServicesSettings(data.bytes);
}

ServicesSceneObjects AddServicesObjects(Scene& scene, const ServicesSettings& settings,
                                        Handle<AdCover> cover,
                                        std::unique_ptr<AttributionService> attribution) {
    ServicesSceneObjects out;
    LocalAdSettings network = settings.network;
    network.sortingOrder = canvas_order::kAdOverlay;
    out.network = LocalAdNetwork::Create(scene, network);

    // The blocker: a clear full-screen image on a canvas of its own, off until an ad is requested.
    SceneObject* canvasObject = scene.CreateObject("AdsCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = canvas_order::kAdBlocker;
    canvasObject->AddComponent<CanvasScaler>();
    auto* che = scene.CreateObject("Blocker", canvasObject->transform())->AddComponent<RectTransform>();
    che->Stretch();
    che->gameObject()->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
    out.che = che->gameObject();
    out.che->SetActive(false);

    SceneObject* attributionObject = scene.CreateObject("AttributionTracking");
    out.config = attributionObject->AddComponent<AttributionConfig>();
    out.config->appToken = settings.appToken;
    out.tracking = attributionObject->AddComponent<AttributionTracking>();
    out.tracking->service = attribution ? std::move(attribution)
                                        : std::make_unique<LocalAttribution>(scene.dataDir());
    out.tracking->adNetwork = out.network;
    // Starting the service belongs to the build, not to the game.
    out.tracking->service->Start(out.config->appToken);

    out.plugin = scene.CreateObject("PluginController")->AddComponent<PluginController>();
    out.plugin->blocker = out.che;
    ClearWhenGone(*out.plugin, out.plugin->blocker);
    out.plugin->adNetwork = out.network;
    out.plugin->cover = cover;
    out.plugin->sdkKey = settings.sdkKey;
    out.plugin->bannerAdUnitId = settings.bannerAdUnitId;
    out.plugin->adUnitId = settings.adUnitId;
    out.plugin->adUnitIdReward = settings.adUnitIdReward;

    // The gateway and the tracker join the scene's context; the gateway and the loader use it.
    PlayContext& context = scene.System<PlayContext>();
    context.ads = out.plugin;
    context.attribution = out.tracking;
    out.plugin->context = &context;

    // After the gateway, whose interval it sets at start.
    out.remoteConfig = scene.CreateObject("RemoteConfigLoader")->AddComponent<RemoteConfigLoader>();
    out.remoteConfig->context = &context;
    out.remoteConfig->service = std::make_unique<LocalRemoteConfig>(
        settings.remoteConfig, scene.contentDir(), scene.dataDir(), scene.System<MainThreadDispatch>().queue(),
        settings.clock);

    out.notifications = scene.CreateObject("NotificationController")->AddComponent<NotificationController>();
    if (settings.clock) out.notifications->clock = settings.clock;
    if (!scene.dataDir().empty()) {
        std::string error;
        out.notifications->service = ReminderStore::Open(scene.dataDir(), error);
        if (!out.notifications->service) Log::Warning("reminders: " + error);
    }
    return out;
}

ServicesSceneObjects AddServicesObjects(Scene& scene, Handle<AdCover> cover) {
    return AddServicesObjects(scene, ReadServicesSettings(scene.contentDir()), cover);
}

}  // namespace mw
