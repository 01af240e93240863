// The silent mixer and the choice of mixer for a run.
#include "platform/audio/Mixer.h"

#include "platform/audio/AsyncOpenMixer.h"
#include "platform/core/Log.h"

namespace mw {

namespace {
class SilentChunk final : public MixerChunk {};
}  // namespace

std::unique_ptr<MixerChunk> SilentMixer::Load(const std::string&) { return std::make_unique<SilentChunk>(); }

int SilentMixer::Play(const MixerChunk&, float, bool) {
    const int voice = next_++;
    if (next_ <= 0) next_ = 1;  // after two billion sounds
    voices_.insert(voice);
    return voice;
}

std::unique_ptr<Mixer> OpenMixer(bool headless, bool openLater) {
    if (headless) {
        Log::Info("audio: headless run; the game runs silent");
        return std::make_unique<SilentMixer>();
    }
#ifdef __EMSCRIPTEN__
    // No threads in the browser build; its audio context opens at once.
    (void)openLater;
    std::string error;
    if (std::unique_ptr<Mixer> mixer = OpenSdlMixer(error)) return mixer;
    Log::Warning("audio: no audio device (" + error + "); the game runs silent");
    return std::make_unique<SilentMixer>();
#else
    return std::make_unique<AsyncOpenMixer>(&OpenSdlMixer, !openLater);
#endif
}

}  // namespace mw
