// A headless scene with the ads gateway and the remote configuration loader on a real data folder
// and a calendar clock the test sets, launched and closed as often as a test likes (the store and
// the cache stay), with a local HTTP server for the configuration to come from.
#pragma once

#include "../prefs/TempFolder.h"
#include "HttpTestServer.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefStore.h"
#include "scene/ServicesScene.h"
#include "services/PluginController.h"
#include "services/RemoteConfigLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace mw::test {

class RemoteConfigTest : public ::testing::Test {
protected:
    // 2026-06-01 12:00:00 UTC.
    static constexpr long long kStart = 1780315200000LL;

    TempFolder data;
    std::unique_ptr<PrefStore> prefs = PrefStore::Open(data.path());
    HttpTestServer server;
    std::atomic<long long> nowMs{kStart};
    LogCapture log;
    std::unique_ptr<Scene> scene;
    ServicesSceneObjects objects;

    ServicesSettings Settings(const std::string& source) {
        ServicesSettings s;
        s.remoteConfig.source = source;
        s.remoteConfig.connectTimeoutSeconds = 2;
        s.remoteConfig.timeoutSeconds = 2;
        s.clock = [this] { return FromUnixMillis(nowMs.load()); };
        return s;
    }
    ServicesSettings ServerSettings() { return Settings(server.url()); }

    // A new scene on the same store and data folder; the first frame runs the starts.
    void Launch(const ServicesSettings& settings) {
        scene.reset();
        scene = std::make_unique<Scene>();
        scene->SetPrefs(prefs.get());
        scene->SetDataDir(data.path().string());
        scene->SetContentDir(MARLOWIN_SOURCE_DIR "/content");
        objects = AddServicesObjects(*scene, settings);
        scene->FlushNewBehaviours();
        Frame();
    }
    void Frame() { scene->Frame(1.0f / 60.0f); }
    // Frames until a line containing `text` is logged; at most ten seconds of real time.
    bool RunUntilLogged(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!log.Contains(text)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Launches, runs until the fetch has come to its end, and a few frames more.
    void LaunchAndSettle(const ServicesSettings& settings, const std::string& lastLine) {
        Launch(settings);
        ASSERT_TRUE(RunUntilLogged(lastLine)) << "never logged: " << lastLine;
        for (int i = 0; i < 3; ++i) Frame();
    }
    int Interval() const { return PluginController::Instance->timeWatchAds.load(); }
    int Stored() const { return prefs->GetInt("time_watchads", -1); }
};

}  // namespace mw::test
