// The program: from the command line to the end of the run.
#include "app/Program.h"

#include "board/LevelController.h"

#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "app/LevelgenCommand.h"
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "app/QuitSignals.h"
#include "app/RemindersCommand.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/audio/AsyncOpenMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/SystemLocale.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/SafeAreaFitter.h"
#include "screens/ScreenshotSink.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/ServiceTask.h"
#include "scene/PlayScene.h"
#include "store/StoreMigration.h"
#include "text/Texts.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace mw {
namespace {

constexpr double kRealTimeFrame = 1.0 / 60.0;
// The longest a resting window sleeps without an event: what changes on the screen that nothing
// said it would (a step of a behaviour's own) shows at most this late.
constexpr double kLongestRest = 0.25;

// A browser build without threads makes the scene and then the window, one after the other.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kSceneBesideWindow = false;
#else
constexpr bool kSceneBesideWindow = true;
#endif

int Fail(std::ostream& err, int code, const std::string& message) {
    err << "marlowin: " << message << "\n";
    return code;
}

// Follows the clock: frames of real time (the scene clamps long stalls), at most 60 a second. A
// frame that showed nothing new lets the loop rest: it sleeps until the scene next wants a frame
// seen or an event arrives (at most kLongestRest), then runs the frames it slept through, unseen,
// and the next one with the events.
void RunRealTime(FrameLoop& loop, Backend& backend) {
    double last = backend.Now() - kRealTimeFrame;
    double next = backend.Now();
    while (true) {
        const double now = backend.Now();
        if (!loop.Step(static_cast<float>(now - last))) return;
        last = now;
        next += kRealTimeFrame;
        // After a stall, start pacing afresh instead of racing to catch up.
        if (next < backend.Now()) next = backend.Now();
        // Nobody sees the game: the step ran no frame and waited for an event itself.
        if (backend.Dormant()) continue;
        const double wanted = loop.lastShown() ? 0 : std::min(loop.scene().SecondsUntilWantedFrame(), kLongestRest);
        if (now + wanted <= next) {
            backend.WaitUntil(next);
            continue;
        }
        backend.WaitForEvent(now + wanted - backend.Now());
        // The frames slept through, each of its 1/60 s, leaving the next one less than a frame.
        const auto slept = static_cast<long>((backend.Now() - last) / kRealTimeFrame) - 1;
        if (slept > 0) {
            loop.CatchUp(slept, static_cast<float>(kRealTimeFrame));
            last += static_cast<double>(slept) * kRealTimeFrame;
        }
        next = backend.Now();
    }
}

// The developer commands, named by the first word; none when the words are the game's options.
std::optional<int> RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return std::nullopt;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args.front() == "prefs") return RunPrefsCommand(rest, out, err);
    if (args.front() == "levelgen") return RunLevelgenCommand(rest, out, err);
    if (args.front() == "reminders") return RunRemindersCommand(rest, out, err);
    return std::nullopt;
}

// Reads the options; the exit code when the run ends here (a wrong line, or the help asked for).
std::optional<int> ReadOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                               Options& options) {
    std::string error;
    if (!ParseOptions(args, options, error)) {
        err << "marlowin: " << error << "\n" << "try 'marlowin --help'\n";
        return kExitUsage;
    }
    if (options.help) {
        out << UsageText();
        return kExitOk;
    }
    if (!options.logLevel.empty()) Log::SetLevel(options.logLevel);
    return std::nullopt;
}

// The content folder and its level catalogue, read and checked once; the reason when either is unusable.
std::string ReadCatalogue(const Options& options, ParsedCatalogue& catalogue) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.contentDir, ec))
        return "the content folder " + options.contentDir + " does not exist or is not a folder";
    if (const std::string problem = LevelCatalogue::LoadCatalogue(options.contentDir, catalogue); !problem.empty())
        return "the level catalogue cannot be loaded: " + problem;
    return {};
}

// The data folder the command line names, or the per-user one, made ready; empty with the reason
// in `error` when there is none.
std::filesystem::path ReadyDataFolder(const Options& options, std::string& error) {
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty()) {
        dataDir = DefaultDataFolder(&error);
        if (dataDir.empty()) {
            error += " (choose one with --data-dir)";
            return {};
        }
    }
    if (!PrepareDataFolder(dataDir, error)) return {};
    return dataDir;
}

// The scene's folders, its random seed, its screen, its sound and its objects, once the store is
// open. Returns the mixer that waits to open its device, if it is one.
AsyncOpenMixer* SetUpScene(Scene& scene, const Options& options, const std::filesystem::path& dataDir, bool windowed,
                           std::shared_ptr<ParsedCatalogue> catalogue) {
    scene.SetDataDir(dataDir.string());
    scene.SetContentDir(options.contentDir);
    if (options.seed) {
        scene.random().Seed(*options.seed);
    } else if (options.script.empty() && !options.frames) {
        // A real-time session plays differently every time; the seed is logged to replay it.
        const std::uint64_t seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
        scene.random().Seed(seed);
        Log::Infof("random seed {}", seed);
    }
    // The window's column as the command line asks for it; the frames read the window's own.
    const PlayArea area = PlayAreaIn(options.width, options.height);
    scene.screen().SetSize(area.width, area.height);
    // Sound: the mixer of the device, or a silent one where none opens (headless, servers). The
    // device opens once the first frame is on the screen, as the second begins (below).
    std::unique_ptr<Mixer> mixer = OpenMixer(!windowed, /*openLater=*/true);
    auto* opening = dynamic_cast<AsyncOpenMixer*>(mixer.get());
    scene.System<AudioSystem>().UseMixer(std::move(mixer));
    // The player's language: the choice stored in the settings, else the system's.
    Texts::Of(scene).UseSystemLocales(SystemLocales());
    Log::Infof("language {}", Texts::Of(scene).language());
    PlaySceneOptions sceneOptions;
    sceneOptions.catalogue = std::move(catalogue);
    BuildPlayScene(scene, std::move(sceneOptions));
    return opening;
}

// Builds the scene and opens the window, side by side where threads allow; returns the reason the
// scene could not be built, or empty. The window's backend (or null, with the reason in `error`)
// goes to `window`.
std::string BuildSceneAndWindow(const std::function<std::string()>& buildScene, const WindowBackendFactory& makeWindow,
                                const Options& options, bool windowed, std::unique_ptr<Backend>& window,
                                std::string& error) {
    std::string sceneProblem;
    if (windowed && kSceneBesideWindow) {
        // Opening the window is mostly the graphics driver loading and setting itself up, and the
        // scene needs none of it: the scene is made meanwhile on a thread of its own. Services'
        // workers made there start once the window is open (see WorkerStartHold).
        WorkerStartHold holdWorkers;
        std::thread builder([&] { sceneProblem = buildScene(); });
        struct Join {
            std::thread& thread;
            ~Join() { thread.join(); }
        } join{builder};
        window = makeWindow(options, error);
    } else {
        sceneProblem = buildScene();
        if (sceneProblem.empty() && windowed) window = makeWindow(options, error);
    }
    return sceneProblem;
}

std::unique_ptr<Backend> HeadlessFor(const Options& options) {
    if (!options.headless) Log::Info("no window backend in this program: running headless");
    return std::make_unique<HeadlessBackend>(
        options.width, options.height,
        glm::vec4(options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]));
}

// Runs the frames the command line asks for: a script, a count of frames, or real time until quit.
int RunFrames(FrameLoop& loop, Backend& backend, const Options& options, std::ostream& err,
              const RealTimeRunner& runRealTime) {
    int code = kExitOk;
    if (!options.script.empty()) {
        backend.SetScripted(true);
        std::unique_ptr<Driver> driver = BuildDriver(loop);
        const ScriptResult result = RunScriptFile(*driver, options.script);
        if (result.exitCode != 0) {
            err << "marlowin: " << result.error << "\n";
            code = result.exitCode;
        }
    } else if (options.frames) {
        for (long i = 0; i < *options.frames; ++i)
            if (!loop.Step(Driver::kFrameSeconds)) break;
    } else if (runRealTime) {
        runRealTime(loop, backend);
    } else {
        RunRealTime(loop, backend);
    }
    return code;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const WindowBackendFactory& makeWindow, const RealTimeRunner& runRealTime) {
    if (const std::optional<int> code = RunCommand(args, out, err)) return *code;
    Options options;
    if (const std::optional<int> code = ReadOptions(args, out, err, options)) return *code;

    auto catalogue = std::make_shared<ParsedCatalogue>();
    if (const std::string problem = ReadCatalogue(options, *catalogue); !problem.empty())
        return Fail(err, kExitFailure, problem);
    std::string error;
    const std::filesystem::path dataDir = ReadyDataFolder(options, error);
    if (dataDir.empty()) return Fail(err, kExitFailure, error);
    // One game per data folder: a second one would overwrite the first one's progress with its own.
    const std::optional<FolderLock> folderLock = FolderLock::Take(dataDir, error);
    if (!folderLock) return Fail(err, kExitFailure, error);
    // From here on a Ctrl-C must not kill the process while the store is open.
    QuitSignalGuard signals;
    // The store outlives the scene: behaviours may still write while the scene is torn down.
    // A notch tried on the desktop is watched as a phone's: the fitted panels follow a resized window.
    if (std::any_of(std::begin(options.safeArea), std::end(options.safeArea), [](int v) { return v > 0; }))
        SafeAreaFitter::isPhoneOrTablet = true;
    std::unique_ptr<PrefStore> store;
    std::unique_ptr<Backend> backendOwner;  // outlives the scene, as the store does
    Scene scene;
    AsyncOpenMixer* opening = nullptr;
    const bool windowed = !options.headless && makeWindow;
    // Everything of the scene that needs no window: the store, the sound's mixer, the objects.
    // The reason the store cannot be used, or empty.
    const auto buildScene = [&]() -> std::string {
        store = PrefStore::Open(dataDir);
        if (!store->IsPersistent()) {
            if (std::string full = DiskFullSentence(dataDir); !full.empty()) return full;
            return "cannot open the preference store in the data folder " + dataDir.string() +
                   "; nothing would be kept (see the log)";
        }
        if (!store->IsWritable())
            return "the preference store " + store->FilePath().string() +
                   " cannot be written; the game will not start without saving progress (see the log)";
        if (std::string problem = UpgradeStoreAtStart(*store); !problem.empty()) {
            if (std::string full = DiskFullSentence(dataDir); !full.empty()) return full;
            return problem;
        }
        scene.SetPrefs(store.get());
        opening = SetUpScene(scene, options, dataDir, windowed, std::move(catalogue));
        return {};
    };

    const std::string sceneProblem =
        BuildSceneAndWindow(buildScene, makeWindow, options, windowed, backendOwner, error);
    if (!sceneProblem.empty()) return Fail(err, kExitFailure, sceneProblem);
    if (windowed && !backendOwner) return Fail(err, kExitFailure, error + " (run with --headless to play without a window)");
    if (!backendOwner) backendOwner = HeadlessFor(options);
    Backend& backend = *backendOwner;
    backend.ReadScreen(scene.screen());
    Log::Infof("{} run, screen {}x{}, data folder {}, content {}", backend.name(), options.width, options.height,
               dataDir.string(), options.contentDir);

    // The screenshot key takes its pictures through the backend (where it can take any).
    scene.System<ScreenshotSink>().capture = [&backend](const std::string& path) { return backend.Screenshot(path); };

    FrameLoop loop(scene, backend);
    loop.SetQuitCheck([] { return QuitSignalGuard::Caught() != 0; });
    // Opening the sound device loads a library and probes drivers on a worker thread: work that
    // would otherwise compete with the first frame's for the process's memory and loader. A run of
    // one frame (`--frames 1`) ends without opening it.
    if (opening) loop.SetAfterFirstFrame([opening] { opening->StartOpening(); });

    const int code = RunFrames(loop, backend, options, err, runRealTime);
    if (const int signal = QuitSignalGuard::Caught()) Log::Infof("quitting on signal {}", signal);
    loop.Finish();
    return code;
}

}  // namespace mw
