// The real play scene, driven as a scripted run drives it: shipped content, a fresh data folder with
// its preference store, a fixed seed, the headless backend, the driver with every command, and the
// analytics events kept in memory.
#pragma once

#include "../RecordingAnalytics.h"
#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/prefs/PrefStore.h"
#include "scene/PlayScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace mw::test {

class SceneDataFolder {
public:
    SceneDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-scene-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~SceneDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    SceneDataFolder(const SceneDataFolder&) = delete;
    SceneDataFolder& operator=(const SceneDataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ShippedContent() { return std::string(MARLOWIN_SOURCE_DIR) + "/content"; }

struct PlaySession {
    static constexpr std::uint64_t kSeed = 12345;

    // `data` may hold a store from an earlier session; `prepare` writes keys before the scene is built;
    // `window` is the size of the window (or phone screen) the game starts in, in pixels, and
    // `safeAreaInset` the pixels a notch and a home bar keep free at its left, top, right and bottom.
    explicit PlaySession(const std::filesystem::path& data, const std::function<void(PrefStore&)>& prepare = {},
                         std::pair<int, int> window = {540, 960}, glm::vec4 safeAreaInset = {0, 0, 0, 0})
        : store(PrefStore::Open(data)) {
        if (prepare) prepare(*store);
        backend.SetScreenSize(window.first, window.second);
        backend.SetSafeAreaInset(safeAreaInset);
        scene.SetPrefs(store.get());
        scene.SetDataDir(data.string());
        scene.SetContentDir(ShippedContent());
        scene.random().Seed(kSeed);
        backend.ReadScreen(scene.screen());
        PlaySceneOptions options;
        options.analytics = std::make_unique<RecordingAnalytics>(&events);
        BuildPlayScene(scene, std::move(options));
        driver = BuildDriver(loop);
    }
    ~PlaySession() { loop.Finish(); }

    // Runs script lines; empty on success, otherwise the first error.
    std::string Run(const std::string& text) {
        std::istringstream in(text);
        return RunScript(*driver, in, "session").error;
    }
    std::string Do(const std::string& line) {
        std::string error;
        int frames = 0;
        if (afterFrame && std::sscanf(line.c_str(), "frames %d", &frames) == 1 && frames > 1) {
            for (int i = 0; i < frames && error.empty(); ++i) {
                error = driver->Execute("frames 1");
                if (error.empty()) afterFrame();
            }
        } else {
            error = driver->Execute(line);
            if (afterFrame && error.empty()) afterFrame();
        }
        if (afterLine && error.empty()) afterLine(line);
        return error;
    }
    // Called after each line that `Do` ran without an error (a session written down as a script),
    // and after each frame that it ran (a line of frames is run one frame at a time then).
    std::function<void(const std::string&)> afterLine;
    std::function<void()> afterFrame;
    nlohmann::json Dump() const { return driver->Dump(); }

    // --- reading the game as a script writer does: through the dump ---------------------------
    // The dump carries the tray, so the session can be driven and read.
    bool HasPlayLoop() const {
        const nlohmann::json d = Dump();
        return d.contains("tray") && d["tray"].is_array();
    }
    bool Started() const { return Dump()["level"]["started"].get<bool>(); }
    // Frames until play runs (the cubes have settled), at most `limit`.
    // An interstitial that covers the new level holds it: the session closes it as a player does,
    // once its close button is there; so does the home screen, left by its play button.
    bool WaitForPlay(int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (Started()) return true;
            const nlohmann::json d = Dump();
            if (HomePlayShown(d) && !Do("button OnButtonContinue").empty()) return false;
            const nlohmann::json ads = d["ads"];
            if (ads.is_object() && ads.value("showing", "") == "interstitial" && ads.value("countdown", 1.0) <= 0.0 &&
                !Do("button OnButtonCloseAd").empty())
                return false;
            if (!Do("frames 1").empty()) return false;
        }
        return Started();
    }
    // The home screen of a returning player shows its play button.
    static bool HomePlayShown(const nlohmann::json& d) {
        return d["screens"].is_object() && d["screens"].contains("home") && d["screens"]["home"]["play"].get<bool>();
    }
    static bool HomeShown(const nlohmann::json& d) {
        return d["screens"].is_object() && d["screens"].contains("home") && d["screens"]["home"]["shown"].get<bool>();
    }
    // Waits for the home screen's play button and presses it, as a returning player does; the frames
    // waited, or -1 when no home screen comes up (the first frame shows it at a launch).
    int LeaveHome(int limit = 300) {
        for (int frames = 0; frames < limit; ++frames) {
            const nlohmann::json d = Dump();
            if (HomePlayShown(d)) return Do("button OnButtonContinue").empty() ? frames : -1;
            if (frames > 0 && !HomeShown(d)) return -1;
            if (!Do("frames 1").empty()) return -1;
        }
        return -1;
    }
    std::vector<int> Grid() const { return Dump()["level"]["grid"].get<std::vector<int>>(); }
    int CubesOnBoard() const {
        int n = 0;
        for (int v : Grid()) n += v >= 1 ? 1 : 0;
        return n;
    }
    nlohmann::json Tray() const { return Dump()["tray"]; }
    nlohmann::json Counters() const { return Dump()["counters"]; }
    nlohmann::json Popups() const { return Dump()["popups"]; }
    bool PopupShown(const std::string& name) const {
        for (const auto& p : Popups())
            if (p == name) return true;
        return false;
    }
    // Takes a board cube of `value` that a tap can reach, then lets it fly; the cell, or -1.
    int TakeCube(int value, int settleFrames = 30) {
        const std::vector<int> grid = Grid();
        for (int cell = 0; cell < static_cast<int>(grid.size()); ++cell) {
            if (grid[cell] != value) continue;
            if (!Do("tap-cube " + std::to_string(cell)).empty()) continue;
            Do("frames " + std::to_string(settleFrames));
            return cell;
        }
        return -1;
    }
    int TrayCount(int value) const {
        int n = 0;
        for (const auto& c : Tray()) n += c["value"] == value ? 1 : 0;
        return n;
    }

    std::vector<std::string> events;
    std::unique_ptr<PrefStore> store;  // outlives the scene, as in the program
    Scene scene;
    HeadlessBackend backend;
    FrameLoop loop{scene, backend};
    std::unique_ptr<Driver> driver;
};

}  // namespace mw::test
