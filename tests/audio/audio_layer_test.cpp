// The audio layer: WAV headers, clips by resource name, sources playing for their clip's length
// under the silent mixer, live volume, stopping, and the SDL2_mixer mixer on SDL's dummy driver.
#include "AudioFixture.h"

#include "../prefs/TempFolder.h"
#include "platform/audio/AsyncOpenMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace mw::test {
namespace {

// Checks the audio code from the bytes of a WAV file up to sources playing in a scene. The parser
// and clip loader are given good and damaged input, and the source tests put a recording mixer
// into the scene, so they can compare what a source says of itself with the calls that reached the
// mixer. Scene time moves only when frames are run, 1/60 s each, so a sound's length is counted in
// frames. The SDL tests need real driver selection: one runs a helper process and reads its exit
// code, the other waits for a worker thread to fail.
constexpr float kFrame = 1.0f / 60;

void RunFrames(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
}

TEST(WavHeader, ReadsPcmAndRejectsWhatItCannotPlay) {
    const std::string mono = MakeWav(22050, 1, 16, 22050);
    std::string withList = MakeWav(11025, 2, 8, 5512);
    // Offset 12 is just after "RIFF", the size and "WAVE", so this chunk comes before the format
    // chunk. Its size says 3, but a pad byte follows "abc" to keep chunks on even offsets; a
    // parser that skips only 3 bytes misreads all that follows. The explicit length 12 is needed
    // because the literal holds zero bytes.
    withList.insert(12, std::string("LIST\x03\0\0\0abc\0", 12));  // odd size, padded
    std::string truncated = mono;
    // The data chunk still announces 22050 * 2 = 44100 bytes, but only 44090 are left.
    truncated.resize(truncated.size() - 10);
    std::string floatFormat = mono;
    // Byte 20 is the low byte of the format tag, where 1 means PCM and 3 means floating point.
    floatFormat[20] = 3;
    std::string hugeData = mono;
    // Bytes 40 to 43 hold the data size in a plain 44-byte header. With the largest 32-bit value,
    // an offset plus size computed in 32 bits would wrap round to a small number and pass a bounds
    // check.
    hugeData.replace(40, 4, "\xff\xff\xff\xff");

    struct Case {
        const char* what;
        std::string bytes;
        std::optional<long> frames;  // nullopt: rejected
    };
    // A frame is one sample for each channel, so the stereo file counts 5512 frames, not 11024.
    // Cutting at 36 bytes ends the file exactly where the data chunk's header would begin.
    const Case cases[] = {
        {"16-bit mono", mono, 22050},
        {"8-bit stereo after an odd-sized chunk", withList, 5512},
        {"truncated data", truncated, std::nullopt},
        {"a data size beyond the file", hugeData, std::nullopt},
        {"float samples", floatFormat, std::nullopt},
        {"24-bit samples", MakeWav(44100, 1, 24, 100), std::nullopt},
        {"no data chunk", mono.substr(0, 36), std::nullopt},
        {"not RIFF", "hello there, not a sound file", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        WavInfo info;
        std::string error;
        const bool ok = ParseWav(c.bytes, info, error);
        EXPECT_EQ(ok, c.frames.has_value()) << c.what << ": " << error;
        // The expectation above does not end the test, so the optional is checked again before it
        // is read.
        if (ok && c.frames) {
            EXPECT_EQ(info.frames, *c.frames) << c.what;
        }
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

TEST(OggHeader, ReadsTheFormatAndLengthAndRejectsBrokenPages) {
    std::ifstream file(std::filesystem::path(kContentDir) / "Sounds" / "music_home.ogg", std::ios::binary);
    const std::string music((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(music.size(), 10000u);
    std::string notVorbis = music;
    notVorbis.replace(notVorbis.find("vorbis"), 6, "theora");
    std::string brokenPage = music;
    brokenPage.replace(brokenPage.find("OggS", 100), 4, "OggX");
    // The last page's granule position (its bytes 6-13) set beyond any real length.
    std::string endless = music;
    endless[endless.rfind("OggS") + 13] = '\x7f';
    std::string threeChannels = music;
    threeChannels[static_cast<size_t>(28 + 11)] = 3;
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<long> frames;  // nullopt: rejected
    };
    const Case cases[] = {
        {"the shipped home music", music, 4032000},
        {"cut inside a page", music.substr(0, music.size() - 100), std::nullopt},
        {"a damaged page after the first", brokenPage, std::nullopt},
        {"a stream that is not Vorbis", notVorbis, std::nullopt},
        {"three channels", threeChannels, std::nullopt},
        {"a length of 2^62 frames", endless, std::nullopt},
        {"a lone capture pattern", "OggS", std::nullopt},
    };
    for (const Case& c : cases) {
        WavInfo info;
        std::string error;
        const bool ok = ParseClip(c.bytes, info, error);
        EXPECT_EQ(ok, c.frames.has_value()) << c.what << ": " << error;
        if (ok && c.frames) {
            EXPECT_EQ(info.frames, *c.frames) << c.what;
            EXPECT_EQ(info.frequency, 44100) << c.what;
            EXPECT_EQ(info.channels, 2) << c.what;
            EXPECT_TRUE(info.ogg) << c.what;
        }
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

TEST(AudioClips, TheShippedClipsLoadByResourceName) {
    Scene scene;
    scene.SetContentDir(kContentDir);
    AudioSystem& audio = scene.System<AudioSystem>();
    for (const char* name : {"Sounds/music_home", "Sounds/music_play"}) {
        AudioClip* music = audio.LoadClip(name);
        ASSERT_NE(music, nullptr) << name;
        EXPECT_GE(music->length(), 90.0f) << name;
        EXPECT_EQ(music->frequency(), 44100) << name;
        EXPECT_EQ(music->channels(), 2) << name;
        EXPECT_EQ(music->name(), name);
    }
    for (const char* name : {"Sounds/click", "Sounds/cube_tap", "Sounds/victory", "Sounds/star", "Sounds/tick",
                             "Sounds/crush_1", "Sounds/crush_8"}) {
        AudioClip* clip = audio.LoadClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
        EXPECT_LT(clip->length(), 3.0f) << name;
        EXPECT_EQ(audio.LoadClip(name), clip) << name << " is loaded once";
    }
}

TEST(AudioClips, MissingOrBrokenFilesAreLoggedOnceAndGiveNoClip) {
    TempFolder content;
    std::filesystem::create_directories(content / "Sounds");
    // The RIFF and WAVE marks are right, but no format or data chunk follows.
    std::ofstream(content / "Sounds/broken.wav", std::ios::binary) << "RIFF1234WAVEjunk";
    // 60 bytes are the 44-byte header and 16 of the 200 data bytes it announces.
    std::ofstream(content / "Sounds/short.wav", std::ios::binary) << MakeWav(22050, 1, 16, 100).substr(0, 60);
    Scene scene;
    scene.SetContentDir(content.path().string());
    AudioSystem& audio = scene.System<AudioSystem>();

    LogCapture log;
    for (const char* name : {"Sounds/missing", "Sounds/broken", "Sounds/short", "../outside", "Sounds/"}) {
        EXPECT_EQ(audio.LoadClip(name), nullptr) << name;
        EXPECT_EQ(audio.LoadClip(name), nullptr) << name;
        // The spaces round the name keep "Sounds/" from also matching the lines about
        // "Sounds/missing" and the others. The second load must fail again without a second line.
        EXPECT_EQ(log.Count(std::string(" ") + name + " "), 1) << name << " should be logged once";
    }
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto mixer = std::make_unique<RecordingMixer>();
        // The pointer is taken before the move, which leaves the local unique_ptr empty; from then
        // on the audio system owns the mixer.
        mixer_ = mixer.get();
        scene_.System<AudioSystem>().UseMixer(std::move(mixer));
        // Half a second at 22.05 kHz.
        clip_ = scene_.System<AudioSystem>().LoadClipFromBytes("half", MakeWav(22050, 1, 16, 11025));
    }

    AudioSource* MakeSource(bool loop) {
        auto* source = scene_.CreateObject("source")->AddComponent<AudioSource>();
        source->clip = clip_;
        source->loop = loop;
        return source;
    }

    Scene scene_;
    RecordingMixer* mixer_ = nullptr;
    AudioClip* clip_ = nullptr;
};

// The clip lasts 11025 / 22050 = 0.5 s, which is 30 frames. The checks stand one frame before and
// one after that point, so rounding in the summed frame times cannot tip them.
TEST_F(AudioSourceTest, ASoundPlaysForItsClipsLengthAndALoopPlaysOn) {
    ASSERT_NE(clip_, nullptr);
    AudioSource* once = MakeSource(false);
    AudioSource* looped = MakeSource(true);
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->isPlaying());
    RunFrames(scene_, 29);  // 0.483 s
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 29 * kFrame, 1e-4);
    RunFrames(scene_, 2);   // 0.517 s
    EXPECT_FALSE(once->isPlaying());
    // A finished source goes back to time 0 and does not stay at its clip's length.
    EXPECT_EQ(once->time(), 0.0f);
    // 29 + 2 + 89 = 120 frames.
    RunFrames(scene_, 89);  // 2 s in all
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_LT(looped->time(), 0.5f);
    EXPECT_NEAR(looped->time(), 0.0f, 1e-3) << "two seconds are four whole turns of the loop";
    EXPECT_EQ(scene_.System<AudioSystem>().playingCount(), 1);
}

TEST_F(AudioSourceTest, SoundsKeepRealTimeWhileTheGameClockIsFrozen) {
    AudioSource* once = MakeSource(false);
    once->Play();
    scene_.time().timeScale = 0;
    // 31 frames are 0.517 s, just past the clip's half second, although scaled time has not moved
    // at all.
    RunFrames(scene_, 31);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingSoundWithoutARestart) {
    AudioSource* looped = MakeSource(true);
    looped->volume = 0;
    looped->Play();
    RunFrames(scene_, 1);
    looped->volume = 1;
    // Three frames follow the change but only the first may pass it on; sending the volume on
    // every frame would count 3 calls.
    RunFrames(scene_, 3);
    EXPECT_EQ(mixer_->Count("play"), 1);
    ASSERT_EQ(mixer_->Count("volume"), 1) << "one change, one call";
    EXPECT_EQ(mixer_->calls.back().volume, 1.0f);
    EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioSourceTest, StopSwitchingOffAndDestroyingEndTheSound) {
    AudioSource* a = MakeSource(true);
    AudioSource* b = MakeSource(true);
    AudioSource* c = MakeSource(true);
    for (AudioSource* s : {a, b, c}) s->Play();
    RunFrames(scene_, 1);
    a->Stop();
    b->gameObject()->SetActive(false);
    // c is not asked anything after this, because its object may be gone once the frame has run;
    // the third "stop" call stands for it.
    scene_.Destroy(c->gameObject());
    RunFrames(scene_, 1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(mixer_->Count("stop"), 3);
    EXPECT_EQ(scene_.System<AudioSystem>().playingCount(), 0);
}

TEST_F(AudioSourceTest, NoClipPlaysNothing) {
    AudioSource* source = MakeSource(false);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer_->Count("play"), 0);
}

TEST(SilentMixer, IsChosenWithOneLogLine) {
    // The capture starts before the scene exists, so the line is caught whichever call makes the
    // audio system choose its mixer.
    LogCapture log;
    Scene scene;
    AudioSystem& audio = scene.System<AudioSystem>();
    AudioClip* clip = audio.LoadClipFromBytes("c", MakeWav(22050, 1, 16, 2205));
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 5; ++i) {
        auto* s = scene.CreateObject("s")->AddComponent<AudioSource>();
        s->clip = clip;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
    }
    EXPECT_TRUE(audio.mixer().silent());
    EXPECT_EQ(log.Count("runs silent"), 1);
}

// Sets an environment variable for the scope of a test.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvVar() {
        // An absent variable is removed again and not set to an empty string, which a program can
        // tell apart.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps after another change to it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SdlMixer, PlaysSetsVolumeAndStopsOnTheDummyDevice) {
    const std::string command =
        std::string("'") + MARLOWIN_SDL_MIXER_PROBE + "' '" + kContentDir + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that ended by exiting, so this is checked
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "SDL's dummy audio driver did not open";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << command << " to see what failed";
}

TEST(SdlMixer, NoDeviceFallsBackToSilentWithOneLogLine) {
    // Declared before the mixer and so destroyed after it: the driver name stays in force for as
    // long as the mixer lives.
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    std::unique_ptr<Mixer> mixer = OpenMixer(false);
    ASSERT_NE(mixer, nullptr);
    // The device opens on a worker; the mixer turns silent once it is known that none opens.
    auto* opening = dynamic_cast<AsyncOpenMixer*>(mixer.get());
    ASSERT_NE(opening, nullptr);
    opening->WaitUntilOpened();
    EXPECT_TRUE(mixer->silent());
    EXPECT_EQ(log.Count("runs silent"), 1);
}

}  // namespace
}  // namespace mw::test
