// A helper program for the audio tests: drives the SDL2_mixer mixer on SDL's dummy audio driver
// and exits 0 when it behaved, 1 (with the reason on stderr) when it did not, 77 when the dummy
// device did not open. It runs in a process of its own because SDL's audio thread leaves a small
// thread-local block behind when it ends, which the leak checker of a sanitizer build would
// otherwise charge to the test binary; here, and only here, leaks inside libSDL2 are ignored.
#include "platform/assets/Assets.h"
#include "platform/audio/AsyncOpenMixer.h"
#include "platform/audio/Mixer.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::cerr << "sdl-mixer-probe: " << what << "\n";
    ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sdl-mixer-probe CONTENT_DIR\n";
        return 2;
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<mw::Mixer> mixer = mw::OpenSdlMixer(error);
    if (!mixer) {
        std::cerr << "sdl-mixer-probe: the dummy audio device did not open: " << error << "\n";
        return 77;
    }
    Check(!mixer->silent(), "the SDL mixer says it is silent");
    // A short Ogg Vorbis effect decodes into a chunk; the long music streams.
    const mw::AssetData effect = mw::Assets(argv[1]).LoadBytes("Sounds/crush_1.ogg");
    const mw::AssetData bytes = mw::Assets(argv[1]).LoadBytes("Sounds/music_home.ogg");
    Check(effect.ok() && bytes.ok(), "the shipped sounds cannot be read");
    std::unique_ptr<mw::MixerChunk> chunk = mixer->Load(effect.bytes);
    Check(chunk != nullptr, "an Ogg Vorbis effect does not load as a chunk");
    Check(mixer->Load("not a sound") == nullptr, "garbage loads as a chunk");
    {
        std::unique_ptr<mw::MixerChunk> home = mixer->Load(bytes.bytes);
        const mw::AssetData playBytes = mw::Assets(argv[1]).LoadBytes("Sounds/music_play.ogg");
        std::unique_ptr<mw::MixerChunk> play = mixer->Load(playBytes.bytes);
        Check(home != nullptr && play != nullptr, "the music does not load");
        if (home && play) {
            const int a = mixer->Play(*home, 0.5f, true);
            Check(a != 0 && mixer->IsPlaying(a), "the home music does not play");
            const int effectVoice = chunk ? mixer->Play(*chunk, 1.0f, false) : 0;
            Check(mixer->IsPlaying(a) && effectVoice != 0, "an effect beside the music does not play, or stops it");
            mixer->SetVolume(a, 0.0f);
            mixer->PauseAll(true);
            mixer->PauseAll(false);
            Check(mixer->IsPlaying(a), "the music stops at a pause");
            const int b = mixer->Play(*play, 1.0f, true);
            Check(b != 0 && mixer->IsPlaying(b), "the play music does not play");
            Check(!mixer->IsPlaying(a), "the music it took over from still plays");
            mixer->Stop(a);
            Check(mixer->IsPlaying(b), "stopping the old music stopped the new one");
            mixer->Stop(b);
            Check(!mixer->IsPlaying(b), "the music does not stop");
        }
    }
    if (chunk) {
        // More voices than the first channels: the mixer makes room.
        std::vector<int> voices;
        for (int i = 0; i < 20; ++i) voices.push_back(mixer->Play(*chunk, 0.5f, true));
        for (const int v : voices) Check(v != 0 && mixer->IsPlaying(v), "a voice does not play");
        mixer->SetVolume(voices[0], 0.0f);
        mixer->Stop(voices[0]);
        Check(!mixer->IsPlaying(voices[0]), "a stopped voice still plays");
        Check(mixer->IsPlaying(voices[1]), "stopping one voice stopped another");
        // The stopped voice's channel goes to the next sound; the old voice stays stopped.
        const int next = mixer->Play(*chunk, 1.0f, false);
        Check(mixer->IsPlaying(next), "a new voice does not play on a freed channel");
        Check(!mixer->IsPlaying(voices[0]), "a stopped voice plays again on its reused channel");
    }
    chunk.reset();
    mixer.reset();

    // The same device opened on a worker thread, the music asked for before it has opened.
    {
        mw::AsyncOpenMixer opening(&mw::OpenSdlMixer);
        std::unique_ptr<mw::MixerChunk> music = opening.Load(bytes.bytes);
        Check(music != nullptr, "the music does not load while the device opens");
        const int voice = music ? opening.Play(*music, 0.5f, true) : 0;
        opening.WaitUntilOpened();
        Check(!opening.silent() && std::string(opening.name()) == "sdl-mixer", "the device was not taken over");
        Check(voice != 0 && opening.IsPlaying(voice), "the music asked for while opening does not play");
        const int tap = music ? opening.Play(*music, 1.0f, false) : 0;
        Check(tap != 0 && opening.IsPlaying(tap), "a sound started after the hand-over does not play");
        opening.Stop(voice);
        Check(!opening.IsPlaying(voice), "the music does not stop");
    }
    return failures == 0 ? 0 : 1;
}
