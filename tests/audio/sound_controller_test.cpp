// The sound player and the settings switches in a headless scene with the shipped clips: the two
// loops at scene start, effects on self-destroying objects, the switches as volumes, the crush
// clip of a combo, the switches read at creation and the haptic pulses.
#include "AudioFixture.h"

#include "../prefs/TempFolder.h"
#include "board/LevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Haptics.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"
#include "services/PlayContext.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace mw::test {
namespace {

// Runs the sound player and the settings popup in a scene without a window and checks them by
// their effects: child objects under the player, calls recorded by the mixer, and pulses recorded
// by the haptics. Launch builds everything in a fixed order and runs one frame; a test then calls
// the player or changes a volume, and runs more frames where time has to pass. The three switches
// are static members, so they outlive a scene and are set back after each test. Launch may be
// called repeatedly in one test, and each call replaces the scene, the store and the recorders.
constexpr float kFrame = 1.0f / 60;

class SoundPlayerTest : public ::testing::Test {
protected:
    // The switches are process-wide: leave them as a first launch finds them for later tests.
    ~SoundPlayerTest() override {
        // The scene goes first, so nothing in it can still run once the switches are set back.
        scene_.reset();
        SettingController::Sound = SettingController::Music = SettingController::Vibration = 1;
    }

    // A scene with the settings popup and the sound player, the stored switches as given (absent
    // when not given), started by one frame.
    void Launch(const std::map<std::string, int>& stored = {}, const std::string& contentDir = kContentDir) {
        // The old scene holds a plain pointer to the old store, so it must be gone before the
        // store is replaced on the next line.
        scene_.reset();
        store_ = PrefStore::OpenInMemory();
        for (const auto& [key, value] : stored) store_->SetInt(key, value);
        scene_ = std::make_unique<Scene>();
        scene_->SetPrefs(store_.get());
        scene_->SetContentDir(contentDir);
        auto mixer = std::make_unique<RecordingMixer>();
        mixer_ = mixer.get();
        // Both recorders go in before the popup and the player are made, so even the first calls
        // of the two loops are recorded.
        scene_->System<AudioSystem>().UseMixer(std::move(mixer));
        auto haptics = std::make_unique<RecordingHaptics>();
        haptics_ = haptics.get();
        scene_->System<HapticsSystem>().Use(std::move(haptics));
        // The popup takes the switches from the store, and the player's loops use them as their
        // volumes, so the popup is made first.
        setting_ = scene_->CreateObject("PopupSetting")->AddComponent<SettingController>();
        player_ = CreateSoundPlayer(*scene_);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene_->Frame(kFrame);
    }

    // Each loop and each effect is an object directly under the player, so with the shipped clips
    // 2 means that just the loops are left.
    int Children() const { return player_->transform()->childCount(); }
    // Relies on a new effect being added as the last child. The player must have at least one
    // child, or the index would be -1.
    AudioSource* LastEffect() const {
        const Transform* t = player_->transform();
        return t->GetChild(t->childCount() - 1)->gameObject()->GetComponent<AudioSource>();
    }

    // Declared before the scene and therefore destroyed after it, as the scene keeps a plain
    // pointer to it.
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Scene> scene_;
    // The scene owns what these pointers refer to; they are good only until the scene is reset,
    // and the next Launch sets them anew.
    RecordingMixer* mixer_ = nullptr;
    RecordingHaptics* haptics_ = nullptr;
    SettingController* setting_ = nullptr;
    SoundController* player_ = nullptr;
};

TEST_F(SoundPlayerTest, FirstLaunchStartsTheMusicAndTheTickLoops) {
    Launch();
    EXPECT_EQ(SettingController::Sound, 1);
    EXPECT_EQ(SettingController::Music, 1);
    EXPECT_EQ(SettingController::Vibration, 1);
    ASSERT_NE(player_->Music, nullptr);
    ASSERT_NE(player_->Alert, nullptr);
    struct Loop {
        AudioSource* source;
        AudioClip* clip;
        const char* objectName;
    };
    for (const Loop& l : {Loop{player_->Music, player_->background, "background"},
                          Loop{player_->Alert, player_->TicTic, "SoundController"}}) {
        ASSERT_NE(l.clip, nullptr) << l.objectName;
        EXPECT_EQ(l.source->clip, l.clip);
        EXPECT_TRUE(l.source->loop);
        EXPECT_TRUE(l.source->isPlaying()) << l.objectName;
        EXPECT_EQ(l.source->volume, 1.0f);
        EXPECT_EQ(l.source->rolloffMode, AudioRolloffMode::Linear);
        EXPECT_EQ(l.source->gameObject()->name(), l.objectName);
        EXPECT_EQ(l.source->transform()->parent(), player_->transform());
    }
    Frames(60 * 40);  // longer than either clip
    EXPECT_TRUE(player_->Music->isPlaying());
    EXPECT_TRUE(player_->Alert->isPlaying());
    EXPECT_EQ(Children(), 2);
}

// In the background (a minimised window, a phone's home button) the music holds where it is and
// goes on when the game comes back; the loops are not started again.
TEST_F(SoundPlayerTest, MusicHoldsWhileTheGameIsInTheBackground) {
    Launch();
    const int plays = mixer_->Count("play");
    scene_->SendApplicationPause(true);
    EXPECT_TRUE(mixer_->allPaused());
    scene_->SendApplicationPause(false);
    EXPECT_FALSE(mixer_->allPaused());
    EXPECT_EQ(mixer_->Count("pause all"), 1);
    EXPECT_EQ(mixer_->Count("resume all"), 1);
    EXPECT_EQ(mixer_->Count("play"), plays);
    EXPECT_TRUE(player_->Music->isPlaying());
}

// The home piece plays while the home screen holds play and the play piece otherwise; the loop
// changes its clip only once the screen has stayed for a moment, keeps the music switch's volume,
// and waits while the game is in the background.
TEST_F(SoundPlayerTest, TheMusicFollowsTheHomeScreen) {
    Launch({{"Music", 0}});
    auto* level = scene_->CreateObject("LevelController")->AddComponent<LevelController>();
    level->SetEnabled(false);
    PlayContext& context = scene_->System<PlayContext>();
    context.level = level;
    HandOutPlayContext(*scene_, context);
    ASSERT_NE(player_->background, nullptr);
    ASSERT_NE(player_->backgroundPlay, nullptr);
    ASSERT_NE(player_->background, player_->backgroundPlay);
    const auto framesFor = [](double seconds) { return static_cast<int>(seconds / kFrame) + 2; };

    level->holds.HoldPlay(PlayHold::Home);
    Frames(framesFor(1.0));
    EXPECT_EQ(player_->Music->clip, player_->background) << "the home screen keeps the home piece";

    level->holds.ReleasePlay(PlayHold::Home);
    Frames(framesFor(SoundController::kMusicSwitchDelay / 2));
    EXPECT_EQ(player_->Music->clip, player_->background) << "a screen passing through changes nothing";
    level->holds.HoldPlay(PlayHold::Home);
    Frames(framesFor(SoundController::kMusicSwitchDelay));
    EXPECT_EQ(player_->Music->clip, player_->background);

    level->holds.ReleasePlay(PlayHold::Home);
    scene_->SendApplicationPause(true);
    Frames(framesFor(2 * SoundController::kMusicSwitchDelay));
    EXPECT_EQ(player_->Music->clip, player_->background) << "no change while the game is in the background";
    scene_->SendApplicationPause(false);
    Frames(1);
    EXPECT_EQ(player_->Music->clip, player_->backgroundPlay);
    EXPECT_TRUE(player_->Music->isPlaying());
    EXPECT_TRUE(player_->Music->loop);
    EXPECT_EQ(player_->Music->volume, 0.0f) << "music off stays off";
    EXPECT_EQ(Children(), 2) << "the same loop plays the other piece";
}

TEST_F(SoundPlayerTest, SwitchesAreReadOnceAtCreationAsStored) {
    struct Case {
        std::optional<int> sound, music, vibration;
        int expectSound, expectMusic, expectVibration;
    };
    // A switch that was not stored reads as 1: in the second row Music is absent, which gives 0,
    // 1, 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, 1, 1, 1},
        {0, std::nullopt, 1, 0, 1, 1},
        {1, 0, 0, 1, 0, 0},
        {std::nullopt, 1, 0, 1, 1, 0},
        // A value the game never writes is kept as it is until its toggle is pressed.
        {5, 0, 1, 5, 0, 1},
    };
    for (const Case& c : cases) {
        std::map<std::string, int> stored;
        if (c.sound) stored["Sound"] = *c.sound;
        if (c.music) stored["Music"] = *c.music;
        if (c.vibration) stored["Vibration"] = *c.vibration;
        // Each case gets a new store, so the 0 written to "Sound" at the end of one case does not
        // reach the next.
        Launch(stored);
        EXPECT_EQ(SettingController::Sound, c.expectSound);
        EXPECT_EQ(SettingController::Music, c.expectMusic);
        EXPECT_EQ(SettingController::Vibration, c.expectVibration);
        EXPECT_EQ(SettingController::Instance, setting_);
        EXPECT_FALSE(setting_->gameObject()->activeSelf()) << "the popup starts hidden";
        // Read at creation only: a later write changes nothing until the next launch.
        store_->SetInt("Sound", 0);
        Frames(1);
        EXPECT_EQ(SettingController::Sound, c.expectSound);
    }
}

TEST_F(SoundPlayerTest, WithSoundOffNoEffectObjectIsMade) {
    Launch({{"Sound", 0}});
    EXPECT_EQ(player_->Alert->volume, 0.0f);
    // Objects are counted in the whole scene as well as under the player, so an effect placed
    // anywhere would show.
    const int objects = scene_->objectCount();
    player_->PlaySoundClick();
    player_->PlaySoundClickBlock();
    player_->PlaySoundWin();
    player_->PlaySoundEatStar();
    // Indices 8 and 9 lie beyond the eight crush clips; they too must make nothing.
    for (int i = 0; i < 10; ++i) player_->PlaySoundClickTang(i);
    Frames(1);
    EXPECT_EQ(scene_->objectCount(), objects);
    EXPECT_EQ(Children(), 2);
    // With the switch at 0 the tick loop is still started, at volume 0, whereas an effect is not
    // made at all.
    EXPECT_EQ(mixer_->Count("play"), 2) << "only the two loops";
}

TEST_F(SoundPlayerTest, MusicOffKeepsTheLoopAtVolumeZeroAndTurningItUpKeepsTheSameSource) {
    Launch({{"Music", 0}});
    AudioSource* music = player_->Music;
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_TRUE(music->isPlaying());
    Frames(30);
    const int plays = mixer_->Count("play");
    music->volume = static_cast<float>(1);
    Frames(1);
    EXPECT_EQ(player_->Music, music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(mixer_->Count("play"), plays) << "not restarted";
    ASSERT_EQ(mixer_->Count("volume"), 1);
    EXPECT_EQ(mixer_->calls.back().volume, 1.0f);
    EXPECT_EQ(Children(), 2);
}

TEST_F(SoundPlayerTest, AComboPlaysItsCrushClipAndBeyondTheListTheLast) {
    Launch();
    ASSERT_EQ(player_->ListClickTang.size(), 8u);
    // Pairs of combo index and expected clip. The index is held within 0 to 7: 8 and 50 give clip
    // 7, and -1 gives clip 0.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {7, 7}, {8, 7}, {50, 7}, {-1, 0}};
    for (const auto& [index, clip] : cases) {
        // No frame runs inside this loop, so no earlier effect is removed and the count grows by
        // exactly one each time.
        const int before = Children();
        player_->PlaySoundClickTang(index);
        ASSERT_EQ(Children(), before + 1) << index;
        AudioSource* s = LastEffect();
        EXPECT_EQ(s->clip, player_->ListClickTang[static_cast<size_t>(clip)]) << "index " << index;
        EXPECT_EQ(s->gameObject()->name(), "Click");
        EXPECT_FALSE(s->loop);
    }
}

TEST_F(SoundPlayerTest, AnEffectRemovesItselfAfterItsClipsLengthEvenWithTimeFrozen) {
    // Each pass launches a new scene, so the frozen clock of one pass cannot leak into another.
    for (const float timeScale : {1.0f, 0.0f}) {
        Launch();
        ASSERT_NE(player_->Win, nullptr);
        const float length = player_->Win->length();  // 2.3 s
        player_->PlaySoundWin();
        scene_->time().timeScale = timeScale;
        SceneObject* jingle = scene_->Find("Jubilo");
        ASSERT_NE(jingle, nullptr);
        EXPECT_TRUE(jingle->GetComponent<AudioSource>()->isPlaying());
        // For 2.3 s the quotient is about 138, so this is 137 frames, or 136 if the division
        // rounds down. The object must still be there then and gone three frames later, at 139 or
        // 140; the spare frame on each side absorbs the rounding.
        const int before = static_cast<int>(length / kFrame) - 1;
        Frames(before);
        EXPECT_EQ(scene_->Find("Jubilo"), jingle) << "time scale " << timeScale;
        Frames(3);
        EXPECT_EQ(scene_->Find("Jubilo"), nullptr) << "time scale " << timeScale;
        EXPECT_EQ(Children(), 2);
    }
}

TEST_F(SoundPlayerTest, AOneShotStandsAtItsPositionUnderThePlayer) {
    Launch();
    // The player is moved off the origin so that a position taken as an offset from it would show:
    // (3, 4, 5) would then end up at (13, 4, 5).
    player_->transform()->SetPosition({10, 0, 0});
    player_->PlayOneShotClipAt(player_->Click, {3, 4, 5}, 0.5f, "here");
    SceneObject* here = scene_->Find("here");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->transform()->parent(), player_->transform());
    const glm::vec3 p = here->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 4, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_EQ(here->GetComponent<AudioSource>()->volume, 0.5f);
}

TEST_F(SoundPlayerTest, NoClipOrAZeroVolumeMakesNothing) {
    Launch();
    AudioSource* music = player_->Music;
    const int before = Children();
    player_->PlayOneShotClipAt(nullptr, {0, 0, 0}, 1, "none");
    player_->PlayOneShotClipAt(player_->Click, {0, 0, 0}, 0.0f, "silent");
    player_->PlayLoopShotClipAt(nullptr, {0, 0, 0}, 1, "no loop");
    EXPECT_EQ(Children(), before);
    EXPECT_EQ(player_->Music, music);
    player_->PlayOneShotClipAt(player_->Click, {0, 0, 0}, 0.01f, "quiet");
    EXPECT_EQ(Children(), before + 1);
    // A new loop replaces Music; the old one plays on until someone stops it.
    player_->PlayLoopShotClipAt(player_->background, {0, 0, 0}, 1, "again", true);
    EXPECT_NE(player_->Music, music);
    EXPECT_EQ(player_->Music->gameObject()->name(), "again");
}

TEST_F(SoundPlayerTest, HapticPulsesFollowTheVibrationSwitch) {
    Launch({{"Vibration", 0}});
    setting_->Haptic();
    setting_->HapticMedium();
    EXPECT_TRUE(haptics_->pulses.empty());
    // Nothing is stored this time, so the switch reads as 1, and the new recorder starts with an
    // empty list.
    Launch();
    setting_->Haptic();
    setting_->HapticMedium();
    // Haptic gives the 10 and HapticMedium the 20, in the order of the calls.
    EXPECT_EQ(haptics_->pulses, (std::vector<int>{10, 20}));
}

TEST_F(SoundPlayerTest, InstancesTheFirstOnesStaySecondOnesAreRefusedAndAllGoWithTheScene) {
    Launch();
    LogCapture log;
    SoundController* second = CreateSoundPlayer(*scene_);
    auto* laterPopup = scene_->CreateObject("PopupSetting2")->AddComponent<SettingController>();
    Frames(1);
    EXPECT_EQ(SoundController::Instance, player_);
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(SettingController::Instance, setting_);
    EXPECT_FALSE(laterPopup->enabled());
    EXPECT_EQ(log.Count("a second sound controller"), 1);
    EXPECT_EQ(log.Count("a second settings popup"), 1);
    scene_.reset();
    EXPECT_EQ(SoundController::Instance, nullptr);
    EXPECT_EQ(SettingController::Instance, nullptr);
}

TEST_F(SoundPlayerTest, WithoutItsClipsThePlayerStillRunsAndPlaysNothing) {
    TempFolder empty;
    LogCapture log;
    Launch({}, empty.path().string());
    EXPECT_EQ(player_->Music, nullptr);
    ASSERT_NE(player_->Alert, nullptr) << "the tick source exists for the clock to drive";
    EXPECT_FALSE(player_->Alert->isPlaying());
    player_->PlaySoundClick();
    player_->PlaySoundClickTang(2);
    EXPECT_EQ(Children(), 1);
    EXPECT_EQ(log.Count("Sounds/crush_3"), 1);
    EXPECT_EQ(mixer_->Count("play"), 0);
}

}  // namespace
}  // namespace mw::test
