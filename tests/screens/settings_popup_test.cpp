// The settings popup on its own, with the scene step's objects, the shipped clips, a store on disk,
// a recording mixer, haptics and link opener: the switches read at launch and stored at every press,
// the flip rule, the volumes of the two running loops, the fades and the pause they make, the
// outcomes of back and home, the haptic pulses and the privacy link with the check it passes.
#include "../audio/AudioFixture.h"
#include "../prefs/TempFolder.h"
#include "board/LevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Haptics.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/CanvasGroup.h"
#include "play/GameController.h"
#include "scene/Settings.h"
#include "scene/SettingsScene.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"
#include "services/PlayContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mw::test {
namespace {

constexpr float kFrame = 1.0f / 60;

class SettingsPopupTest : public ::testing::Test {
protected:
    ~SettingsPopupTest() override {
        scene_.reset();
        // The switches are process-wide: leave them as a first launch finds them.
        SettingController::Sound = SettingController::Music = SettingController::Vibration = 1;
    }

    // A scene in a fresh data folder with the gameplay and level controllers (the level only carries its flag), the sound
    // player and the settings popup as the scene step builds it, over a store on disk holding `stored`.
    void Launch(const std::function<void(PrefStore&)>& stored = {}) {
        scene_.reset();
        store_.reset();
        folder_ = std::make_unique<TempFolder>();
        store_ = PrefStore::Open(folder_->path());
        if (stored) stored(*store_);
        scene_ = std::make_unique<Scene>();
        scene_->SetPrefs(store_.get());
        scene_->SetContentDir(kContentDir);
        auto mixer = std::make_unique<RecordingMixer>();
        mixer_ = mixer.get();
        scene_->System<AudioSystem>().UseMixer(std::move(mixer));
        auto haptics = std::make_unique<RecordingHaptics>();
        haptics_ = haptics.get();
        scene_->System<HapticsSystem>().Use(std::move(haptics));
        auto links = std::make_unique<HeadlessLinkOpener>();
        links_ = links.get();
        scene_->System<LinkSystem>().Use(std::move(links));
        game_ = scene_->CreateObject("GameController")->AddComponent<GameController>();
        level_ = scene_->CreateObject("LevelController")->AddComponent<LevelController>();
        level_->SetEnabled(false);
        game_->UseLevel(level_);
        player_ = CreateSoundPlayer(*scene_);
        popup_ = AddSettingsObjects(*scene_, nullptr).popupSetting;
        game_->screens().popups().settings = popup_;
        PlayContext& context = scene_->System<PlayContext>();
        context.sound = player_;
        context.level = level_;
        context.play = game_;
        HandOutPlayContext(*scene_, context);
        scene_->FlushNewBehaviours();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene_->Frame(kFrame);
    }

    // The stored int as a fresh store on the same file reads it: what a relaunch after a kill finds.
    std::optional<int> StoredOnDisk(const std::string& key) const {
        std::unique_ptr<PrefStore> fresh = PrefStore::Open(folder_->path());
        if (!fresh->HasKey(key)) return std::nullopt;
        return fresh->GetInt(key, -99);
    }

    int ClickObjects() const {
        int n = 0;
        const Transform* t = player_->transform();
        for (int i = 0; i < t->childCount(); ++i) n += t->GetChild(i)->gameObject()->name() == "Click" ? 1 : 0;
        return n;
    }

    float Alpha() const { return popup_->CanvasGroup->alpha; }
    bool Shown() const { return popup_->gameObject()->activeSelf(); }

    std::unique_ptr<TempFolder> folder_;  // a fresh one for every launch
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Scene> scene_;
    RecordingMixer* mixer_ = nullptr;
    RecordingHaptics* haptics_ = nullptr;
    HeadlessLinkOpener* links_ = nullptr;
    GameController* game_ = nullptr;
    LevelController* level_ = nullptr;
    SoundController* player_ = nullptr;
    SettingController* popup_ = nullptr;
};

TEST_F(SettingsPopupTest, FirstLaunchHasEverySwitchOnAndThePopupHidden) {
    Launch();
    EXPECT_EQ(SettingController::Sound, 1);
    EXPECT_EQ(SettingController::Music, 1);
    EXPECT_EQ(SettingController::Vibration, 1);
    for (SceneObject* face : {popup_->ObjectSoundOn, popup_->ObjectMusicOn, popup_->ObjectVibrationOn}) {
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->activeSelf()) << face->transform()->parent()->gameObject()->name();
    }
    EXPECT_FALSE(Shown());
    ASSERT_NE(popup_->blocker, nullptr);
    EXPECT_FALSE(popup_->blocker->activeSelf());
    EXPECT_FALSE(StoredOnDisk("Sound")) << "reading the switches writes nothing";
    popup_->Haptic();
    EXPECT_EQ(haptics_->pulses, std::vector<int>{10}) << "vibration pulses on a first launch";
}

// Every press is on disk before the next frame; 1 becomes 0 and any other stored value becomes 1.
TEST_F(SettingsPopupTest, EachToggleFlipsByTheRuleAndIsStoredAtOnce) {
    struct Case {
        std::optional<int> stored;
        int afterFirst;
        int afterSecond;
    };
    const Case cases[] = {{std::nullopt, 0, 1}, {1, 0, 1}, {0, 1, 0}, {5, 1, 0}, {-1, 1, 0}};
    for (const std::string key : {"Sound", "Music", "Vibration"}) {
        // The switch's value, its "on" face and its button, by the key it is stored under.
        auto value = [&key] {
            return key == "Sound" ? SettingController::Sound : key == "Music" ? SettingController::Music : SettingController::Vibration;
        };
        auto face = [this, &key] {
            return key == "Sound" ? popup_->ObjectSoundOn : key == "Music" ? popup_->ObjectMusicOn : popup_->ObjectVibrationOn;
        };
        auto press = [this, &key] {
            if (key == "Sound") popup_->OnButtonSound();
            else if (key == "Music") popup_->OnButtonMusic();
            else popup_->OnButtonVibration();
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(key + " stored " + (c.stored ? std::to_string(*c.stored) : "nothing"));
            Launch([&](PrefStore& store) {
                if (c.stored) store.SetInt(key, *c.stored);
            });
            EXPECT_EQ(value(), c.stored.value_or(1));
            press();
            EXPECT_EQ(value(), c.afterFirst);
            EXPECT_EQ(face()->activeSelf(), c.afterFirst == 1);
            EXPECT_EQ(StoredOnDisk(key), c.afterFirst);
            press();
            EXPECT_EQ(value(), c.afterSecond);
            EXPECT_EQ(face()->activeSelf(), c.afterSecond == 1);
            EXPECT_EQ(StoredOnDisk(key), c.afterSecond);
        }
    }
}

TEST_F(SettingsPopupTest, MusicToggleDrivesTheRunningLoopWithoutRestartingIt) {
    Launch([](PrefStore& store) { store.SetInt("Music", 0); });
    AudioSource* music = player_->Music;
    ASSERT_NE(music, nullptr) << "the loop exists even with music off";
    ASSERT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    const int plays = mixer_->Count("play");
    int musicVoice = 0;
    for (const auto& call : mixer_->calls)
        if (call.what == "play") {
            musicVoice = call.voice;  // the music starts first
            break;
        }

    Frames(30);
    const size_t before = mixer_->calls.size();
    popup_->OnButtonMusic();
    Frames(1);
    EXPECT_EQ(player_->Music, music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    std::optional<float> applied;
    for (size_t i = before; i < mixer_->calls.size(); ++i) {
        const auto& call = mixer_->calls[i];
        EXPECT_FALSE(call.what == "stop" && call.voice == musicVoice) << "the loop was stopped";
        if (call.what == "volume" && call.voice == musicVoice) applied = call.volume;
    }
    EXPECT_EQ(applied, 1.0f) << "the playing voice itself is turned up";
    // The one new sound is the click; the music is not started again.
    EXPECT_EQ(mixer_->Count("play"), plays + 1);

    popup_->OnButtonMusic();
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
}

TEST_F(SettingsPopupTest, SoundToggleClicksFirstAndSetsTheTickVolume) {
    Launch();
    ASSERT_NE(player_->Alert, nullptr);
    popup_->OnButtonSound();  // on -> off: the click is heard at the old value
    EXPECT_EQ(ClickObjects(), 1);
    EXPECT_FLOAT_EQ(player_->Alert->volume, 0.0f);
    popup_->OnButtonSound();  // off -> on: the click plays at volume 0, so nothing is made
    EXPECT_EQ(ClickObjects(), 1);
    EXPECT_FLOAT_EQ(player_->Alert->volume, 1.0f);
    popup_->OnButtonVibration();
    EXPECT_EQ(ClickObjects(), 2) << "every toggle clicks";
    EXPECT_FLOAT_EQ(player_->Alert->volume, 1.0f) << "vibration changes no volume";
}

TEST_F(SettingsPopupTest, VibrationOffStopsBothPulses) {
    Launch();
    popup_->OnButtonVibration();
    popup_->Haptic();
    popup_->HapticMedium();
    EXPECT_TRUE(haptics_->pulses.empty());
    popup_->OnButtonVibration();
    popup_->Haptic();
    popup_->HapticMedium();
    EXPECT_EQ(haptics_->pulses, (std::vector<int>{10, 20}));
}

// Fades are linear over 0.3 s; the level is paused while the popup is up, and the blocker takes
// presses during the fade-out only.
TEST_F(SettingsPopupTest, ShowAndHideFadeLinearlyAndPauseThePlay) {
    Launch();
    level_->holds.SetStartGate(true);
    game_->screens().ShowPopupSetting();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(level_->started);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    std::vector<float> alphas;
    for (int i = 0; i < 18; ++i) {
        Frames(1);
        alphas.push_back(Alpha());
    }
    for (size_t i = 0; i < alphas.size(); ++i)
        EXPECT_NEAR(alphas[i], static_cast<float>(i + 1) / 18.0f, 1e-3f) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(popup_->blocker->activeSelf());
    Frames(10);
    EXPECT_FALSE(level_->started) << "play stays paused while the popup is open";

    popup_->OnButtonBack();
    EXPECT_EQ(popup_->TypeHide, SettingsOutcome::Back);
    EXPECT_TRUE(popup_->blocker->activeSelf());
    Frames(9);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-3f);
    EXPECT_TRUE(popup_->blocker->activeSelf());
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(level_->started);
    Frames(9);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(popup_->blocker->activeSelf());
    EXPECT_TRUE(level_->started) << "closing resumes play";
}

TEST_F(SettingsPopupTest, ShowDuringTheFadeOutKeepsThePopupAndDropsTheOutcome) {
    Launch();
    level_->holds.SetStartGate(true);
    bool home = false;
    popup_->showHome = [&home] { home = true; };
    popup_->ShowSetting();
    Frames(20);
    popup_->OnButtonHome();
    Frames(5);
    popup_->ShowSetting();
    EXPECT_FALSE(popup_->blocker->activeSelf());
    Frames(40);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(home);
    EXPECT_FALSE(level_->started);
    popup_->OnButtonBack();
    Frames(20);
    EXPECT_TRUE(level_->started) << "play ran before the first show, so the close resumes it";
}

// Closing resumes only a level that was being played when the popup opened: opened during a level
// load or the victory sequence, a resumed empty board would count as won again.
TEST_F(SettingsPopupTest, ClosingResumesOnlyPlayThatWasRunning) {
    for (const bool wasRunning : {true, false}) {
        SCOPED_TRACE(wasRunning ? "opened during play" : "opened while play was stopped");
        Launch();
        level_->holds.SetStartGate(wasRunning);
        popup_->ShowSetting();
        Frames(20);
        popup_->OnButtonBack();
        Frames(20);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(level_->started, wasRunning);
    }
}

TEST_F(SettingsPopupTest, HomeClosesAndHandsOverToTheHomeScreenWhenThereIsOne) {
    Launch();
    level_->holds.SetStartGate(true);
    popup_->ShowSetting();
    Frames(20);
    popup_->OnButtonHome();
    Frames(20);
    EXPECT_FALSE(Shown()) << "without a home screen, home only closes";
    EXPECT_EQ(popup_->TypeHide, SettingsOutcome::Home);
    EXPECT_TRUE(level_->started);

    int homes = 0;
    popup_->showHome = [&homes] { ++homes; };
    popup_->ShowSetting();
    Frames(20);
    popup_->OnButtonHome();
    Frames(10);
    EXPECT_EQ(homes, 0) << "the home screen comes after the fade-out";
    Frames(10);
    EXPECT_EQ(homes, 1);
    popup_->ShowSetting();
    Frames(20);
    popup_->OnButtonBack();
    Frames(20);
    EXPECT_EQ(homes, 1) << "back does not go home";
}

TEST_F(SettingsPopupTest, PrivacyButtonOpensTheSettingsLinkWithoutAClick) {
    Launch();
    const std::string link = ReadPlaySettings(kContentDir).privacyLink;
    ASSERT_TRUE(IsSafeWebLink(link)) << "the shipped link: " << link;
    EXPECT_EQ(popup_->privacyLink, link);
    popup_->OnButtonPrivacy();
    EXPECT_EQ(links_->openCount(), 1);
    EXPECT_EQ(links_->lastLink(), link);
    EXPECT_EQ(ClickObjects(), 0);

    LogCapture log;
    for (const char* bad : {"", "http://docs.marlowin.example/p", "javascript:alert(1)", "file:///etc/passwd",
                            "https://docs.marlowin.example/a b", "https://x.example/\";rm -rf ~", "https://x.example/$(id)|sh",
                            "https://x.example/\nnext", "https://user@x.example/", "https://", "https:///path",
                            "https://x.example:port/", "https://x.example/\xc3\xa9", "ftp://x.example/"}) {
        SCOPED_TRACE(bad);
        popup_->privacyLink = bad;
        popup_->OnButtonPrivacy();
    }
    EXPECT_EQ(links_->openCount(), 1) << "no refused link reaches the opener";
    EXPECT_EQ(log.Count("open-link: no link is set"), 1);
    EXPECT_EQ(log.Count("open-link: refused"), 13);
    EXPECT_FALSE(log.Contains("rm -rf")) << "a refused text is not echoed into the log";
}

TEST(LinkCheck, PlainHttpsAddressesPass) {
    for (const char* good : {"https://docs.marlowin.example/privacy-policy", "HTTPS://marlowin.example",
                             "https://a.example:8443/x?y=1&z=%20#part", "https://sub-domain.example/~team/doc.html"}) {
        EXPECT_TRUE(IsSafeWebLink(good)) << good;
    }
    EXPECT_FALSE(IsSafeWebLink("https://" + std::string(2100, 'a') + ".example")) << "too long";
}

}  // namespace
}  // namespace mw::test
