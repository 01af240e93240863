// A headless scene with the ads gateway, the local ad network, the attribution tracker, an analytics
// logger whose events the test can read, and level and gameplay controllers that stay put (their
// start is off), so that the test sets the level, reads the pause flag and the booster counts.
#pragma once

#include "../RecordingAnalytics.h"
#include "../prefs/TempFolder.h"
#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/AnalyticsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "scene/ServicesScene.h"
#include "services/AnalyticsController.h"
#include "services/PlayContext.h"
#include "services/PluginController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mw::test {

// Quick ads: loads take half a second, the close button comes after 1 s, the reward after 2 s.
inline ServicesSettings QuickAds() {
    ServicesSettings s;
    s.network.loadSeconds = 0.5;
    s.network.closeSeconds = 1.0;
    s.network.rewardSeconds = 2.0;
    s.network.revenue = 0.004;
    // No remote configuration: its worker would write the interval while the tests set it by hand.
    s.remoteConfig.source.clear();
    return s;
}

// Hands the gateway's announcements on to the game and keeps them for the test to read. A behaviour,
// as every listener the gateway holds is.
struct HeardRewards : Behaviour, AdRewards {
    GameController* game = nullptr;
    std::vector<VideoReward> granted, notShown;
    void GrantReward(VideoReward reward) override {
        granted.push_back(reward);
        static_cast<AdRewards&>(*game).GrantReward(reward);
    }
    void RewardNotShown(VideoReward reward) override {
        notShown.push_back(reward);
        static_cast<AdRewards&>(*game).RewardNotShown(reward);
    }
    int Count(const std::vector<VideoReward>& list, VideoReward reward) const {
        return static_cast<int>(std::count(list.begin(), list.end(), reward));
    }
};

class AdsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    TempFolder data;
    std::unique_ptr<PrefStore> prefs = PrefStore::OpenInMemory();
    std::vector<std::string> events;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    LevelController* level = nullptr;
    GameController* game = nullptr;
    ServicesSceneObjects ads;
    HeardRewards* heard = nullptr;

    // Builds and wakes the objects; the first frame runs their Start (the network initialises).
    void Build(const ServicesSettings& settings = QuickAds(), int currentLevel = 3) {
        scene->SetPrefs(prefs.get());
        scene->SetDataDir(data.path().string());
        auto* analytics = scene->CreateObject("AnalyticsController")->AddComponent<AnalyticsController>();
        analytics->service = std::make_unique<RecordingAnalytics>(&events);
        level = scene->CreateObject("LevelController")->AddComponent<LevelController>();
        level->SetEnabled(false);
        level->currentLevel = currentLevel;
        level->holds.SetStartGate(true);
        game = scene->CreateObject("GameController")->AddComponent<GameController>();
        game->SetEnabled(false);
        game->UseLevel(level);
        game->parts().hintCount = scene->CreateObject("TextHint")->AddComponent<Text>();
        game->parts().undoCount = scene->CreateObject("TextUndo")->AddComponent<Text>();
        ads = AddServicesObjects(*scene, settings, game);
        heard = scene->CreateObject("HeardRewards")->AddComponent<HeardRewards>();
        heard->game = game;
        ads.plugin->rewards = heard;
        // The services' builder put the gateway into the scene's context; the rest is this scene's.
        PlayContext& context = scene->System<PlayContext>();
        context.analytics = analytics;
        context.level = level;
        context.play = game;
        HandOutPlayContext(*scene, context);
        scene->FlushNewBehaviours();
        Frame();
    }

    PluginController& plugin() { return *ads.plugin; }
    LocalAdNetwork& network() { return *ads.network; }

    void Frame() { scene->Frame(kFrame); }
    void Run(double seconds) {
        for (long i = 0, n = static_cast<long>(seconds * 60.0 + 0.5); i < n; ++i) Frame();
    }
    // Presses the live button whose handler is `handler`, as the driver does, and lets the click land.
    bool Press(const std::string& handler) {
        Button* button = scene->System<EventSystem>().FindButton(handler);
        if (button == nullptr) return false;
        if (scene->System<EventSystem>().Press(button).outcome == EventSystem::PressOutcome::Refused) return false;
        Frame();
        Frame();
        return true;
    }
    bool HasButton(const std::string& handler) { return scene->System<EventSystem>().FindButton(handler) != nullptr; }
    int CountEvents(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    bool BlockerUp() const { return ads.che->activeSelf(); }
};

}  // namespace mw::test
