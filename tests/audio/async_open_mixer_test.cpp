// The mixer whose device opens on a worker thread: what is asked of it while the device opens (clips,
// the music, short sounds, a pause), the hand-over, a device that never opens, and a mixer dropped
// while its device is still opening. The device here is a stand-in whose opening the test holds.
#include "AudioFixture.h"

#include "platform/audio/AsyncOpenMixer.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace mw::test {
namespace {

// The device: records its calls and the threads that converted clips; says when it is closed.
class StandInDevice final : public Mixer {
public:
    explicit StandInDevice(bool* closed) : closed_(closed) {}
    ~StandInDevice() override {
        if (closed_) *closed_ = true;
    }
    std::vector<std::string> calls;
    std::vector<std::thread::id> loadThreads;

    const char* name() const override { return "stand-in"; }
    bool silent() const override { return false; }
    std::unique_ptr<MixerChunk> Load(const std::string& bytes) override {
        loadThreads.push_back(std::this_thread::get_id());
        return inner_.Load(bytes);
    }
    int Play(const MixerChunk& chunk, float volume, bool loop) override {
        calls.push_back(std::string(loop ? "loop " : "play ") + std::to_string(volume));
        return inner_.Play(chunk, volume, loop);
    }
    void Stop(int voice) override {
        calls.push_back("stop");
        inner_.Stop(voice);
    }
    void SetVolume(int, float volume) override { calls.push_back("volume " + std::to_string(volume)); }
    bool IsPlaying(int voice) const override { return inner_.IsPlaying(voice); }
    void PauseAll(bool paused) override {
        calls.push_back(paused ? "pause" : "resume");
        inner_.PauseAll(paused);
    }
    bool allPaused() const override { return inner_.allPaused(); }

private:
    SilentMixer inner_;
    bool* closed_;
};

// An opener that waits until the test lets the device open.
struct HeldOpener {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    StandInDevice* device = nullptr;
    bool closed = false;
    bool fail = false;

    AsyncOpenMixer::Opener opener() {
        return [this](std::string& error) -> std::unique_ptr<Mixer> {
            gate.wait();
            if (fail) {
                error = "no device in this test";
                return nullptr;
            }
            auto d = std::make_unique<StandInDevice>(&closed);
            device = d.get();
            return d;
        };
    }
};

const std::string kWav = MakeWav(22050, 1, 16, 2205);

TEST(AsyncOpenMixer, WhatIsAskedWhileTheDeviceOpensIsHandedOverWhenItHasOpened) {
    HeldOpener held;
    AsyncOpenMixer mixer(held.opener());
    EXPECT_FALSE(mixer.opened());
    EXPECT_FALSE(mixer.silent());
    EXPECT_STREQ(mixer.name(), "opening");

    std::unique_ptr<MixerChunk> music = mixer.Load(kWav), tap = mixer.Load(kWav);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(tap, nullptr);
    const int loop = mixer.Play(*music, 0.8f, true);
    const int shortSound = mixer.Play(*tap, 1.0f, false);
    const int stoppedEarly = mixer.Play(*tap, 1.0f, false);
    ASSERT_NE(loop, 0);
    ASSERT_NE(shortSound, 0);
    EXPECT_NE(loop, shortSound);
    mixer.SetVolume(loop, 0.25f);
    mixer.PauseAll(true);
    mixer.Stop(stoppedEarly);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_TRUE(mixer.IsPlaying(shortSound));
    EXPECT_FALSE(mixer.IsPlaying(stoppedEarly));
    mixer.Update();  // nothing to take over yet
    EXPECT_FALSE(mixer.opened());

    held.release.set_value();
    mixer.WaitUntilOpened();
    ASSERT_TRUE(mixer.opened());
    ASSERT_NE(held.device, nullptr);
    EXPECT_STREQ(mixer.name(), "stand-in");
    // Both clips were converted by the worker, not by the thread that plays.
    ASSERT_EQ(held.device->loadThreads.size(), 2u);
    for (const std::thread::id& t : held.device->loadThreads) EXPECT_NE(t, std::this_thread::get_id());
    // The device is paused first, then the music starts at its last volume; the short sounds have
    // passed unheard.
    EXPECT_EQ(held.device->calls, (std::vector<std::string>{"pause", "loop 0.250000"}));
    EXPECT_TRUE(mixer.allPaused());
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_TRUE(mixer.IsPlaying(shortSound)) << "a short sound ends when the audio system stops it";
    mixer.Stop(shortSound);
    EXPECT_FALSE(mixer.IsPlaying(shortSound));

    // From now on every call goes straight to the device.
    held.device->calls.clear();
    mixer.SetVolume(loop, 0.5f);
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsPlaying(loop));
    const int later = mixer.Play(*tap, 0.5f, false);
    EXPECT_TRUE(mixer.IsPlaying(later));
    std::unique_ptr<MixerChunk> late = mixer.Load(kWav);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(held.device->loadThreads.back(), std::this_thread::get_id());
    EXPECT_EQ(held.device->calls, (std::vector<std::string>{"volume 0.500000", "stop", "play 0.500000"}));
    music.reset();
    tap.reset();
    late.reset();
}

TEST(AsyncOpenMixer, NoDeviceTurnsItSilentWithOneLogLineAndTheClipsStillPlay) {
    LogCapture log;
    HeldOpener held;
    held.fail = true;
    AsyncOpenMixer mixer(held.opener());
    std::unique_ptr<MixerChunk> music = mixer.Load(kWav);
    const int loop = mixer.Play(*music, 1.0f, true);
    held.release.set_value();
    mixer.WaitUntilOpened();
    EXPECT_TRUE(mixer.silent());
    EXPECT_STREQ(mixer.name(), "silent");
    EXPECT_EQ(log.Count("runs silent"), 1);
    EXPECT_TRUE(log.Contains("no device in this test"));
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "the music goes on, silently";
    const int next = mixer.Play(*music, 1.0f, false);
    EXPECT_TRUE(mixer.IsPlaying(next));
    mixer.Update();
    EXPECT_EQ(log.Count("runs silent"), 1);
}

TEST(AsyncOpenMixer, OpenedLaterTheDeviceWaitsForStartOpening) {
    HeldOpener held;
    held.release.set_value();
    int opened = 0;
    AsyncOpenMixer mixer(
        [&](std::string& error) {
            ++opened;
            return held.opener()(error);
        },
        /*startNow=*/false);
    std::unique_ptr<MixerChunk> music = mixer.Load(kWav);
    const int loop = mixer.Play(*music, 1.0f, true);
    mixer.Update();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(mixer.opened());
    mixer.StartOpening();
    mixer.StartOpening();
    mixer.WaitUntilOpened();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(held.device, nullptr);
    EXPECT_EQ(held.device->calls, (std::vector<std::string>{"loop 1.000000"}));
    EXPECT_TRUE(mixer.IsPlaying(loop));
}

TEST(AsyncOpenMixer, DroppedWhileOpeningItWaitsAndClosesTheDevice) {
    HeldOpener held;
    {
        auto mixer = std::make_unique<AsyncOpenMixer>(held.opener());
        std::unique_ptr<MixerChunk> music = mixer->Load(kWav);
        mixer->Play(*music, 1.0f, true);
        std::thread letGo([&held] { held.release.set_value(); });
        music.reset();
        mixer.reset();
        letGo.join();
    }
    EXPECT_NE(held.device, nullptr);
    EXPECT_TRUE(held.closed) << "the device opened after the mixer was dropped is closed with it";
}

}  // namespace
}  // namespace mw::test
