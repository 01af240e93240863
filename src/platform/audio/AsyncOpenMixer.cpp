/*
 * Opens the sound device on a worker thread while callers already load and play clips. Until the
 * device is there, Load hands out slots to be filled later and Play records early voices. Work
 * converts the waiting clips and publishes the mixer; TakeOver, reached from Update, Load, Play
 * and WaitUntilOpened, adopts it and starts the remembered loops. mutex_ guards the conversion
 * list and the result, but the voices and inner_ have no lock, so the public calls belong on one
 * thread.
 */
#include "platform/audio/AsyncOpenMixer.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace mw {

namespace {

// The mixer's handle of a clip: the device's chunk once converted.
class AsyncChunk final : public MixerChunk {
public:
    explicit AsyncChunk(std::shared_ptr<AsyncOpenMixer::Slot> slot) : slot(std::move(slot)) {}
    // Shared so that a handle given out early sees the device chunk once Convert fills it in.
    std::shared_ptr<AsyncOpenMixer::Slot> slot;
};

// A clip that fails to load is marked converted too, with a null chunk, so it is not tried again.
// The swap frees the WAV bytes, where clear() could keep the capacity.
void Convert(Mixer& mixer, AsyncOpenMixer::Slot& slot) {
    slot.chunk = mixer.Load(slot.bytes);
    slot.converted = true;
    std::string().swap(slot.bytes);
}

}  // namespace

AsyncOpenMixer::AsyncOpenMixer(Opener open, bool startNow) : open_(std::move(open)) {
    if (startNow) StartOpening();
}

void AsyncOpenMixer::StartOpening() {
    if (started_) return;
    started_ = true;
    // The thread holds a bare pointer to this object, so the destructor has to wait for it.
    worker_ = SDL_CreateThread(
        [](void* self) {
            static_cast<AsyncOpenMixer*>(self)->Work();
            return 0;
        },
        "sound device", this);
    if (worker_ == nullptr) {
        // No thread to spare: open it here, as a mixer without a worker would.
        Work();
    }
}

// Work uses the members, so the worker must end before they are destroyed.
AsyncOpenMixer::~AsyncOpenMixer() {
    Join();
    earlyVoices_.clear();
}

void AsyncOpenMixer::Join() {
    if (worker_ == nullptr) return;
    // SDL_WaitThread also frees the handle, so worker_ is cleared to keep a second Join from using
    // it.
    SDL_WaitThread(worker_, nullptr);
    worker_ = nullptr;
}

void AsyncOpenMixer::Work() {
    std::string error;
    // Called without the lock, so Load can queue clips however long the opening takes.
    std::unique_ptr<Mixer> mixer = open_(error);
    // The clips asked for while the device opened, converted here, until none is left.
    while (true) {
        std::vector<std::shared_ptr<Slot>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A clip whose handle is already gone is skipped.
            for (const std::weak_ptr<Slot>& w : toConvert_)
                if (std::shared_ptr<Slot> s = w.lock()) batch.push_back(std::move(s));
            toConvert_.clear();
            // The empty list is seen and the flag set under one lock, so a clip is either queued
            // in time for this loop or its Load finds workerDone_ set. After a failed opening the
            // batch is left for TakeOver.
            if (batch.empty() || !mixer) {
                result_ = std::move(mixer);
                error_ = std::move(error);
                workerDone_.store(true, std::memory_order_release);
                return;
            }
        }
        for (const std::shared_ptr<Slot>& s : batch) Convert(*mixer, *s);
    }
}

void AsyncOpenMixer::TakeOver() {
    // The acquire pairs with the release in Work, making its results visible here.
    if (inner_ || !workerDone_.load(std::memory_order_acquire)) return;
    Join();
    std::string error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        inner_ = std::move(result_);
        error = std::move(error_);
    }
    if (!inner_) {
        Log::Warning("audio: no audio device (" + error + "); the game runs silent");
        inner_ = std::make_unique<SilentMixer>();
    }
    // Clips are still unconverted here when the opening failed; the silent mixer then takes them.
    for (const std::weak_ptr<Slot>& w : earlySlots_)
        if (std::shared_ptr<Slot> s = w.lock(); s && !s->converted) Convert(*inner_, *s);
    earlySlots_.clear();
    earlySlots_.shrink_to_fit();
    if (paused_) inner_->PauseAll(true);
    // The music asked for meanwhile starts now; a short sound asked for meanwhile has passed.
    for (auto it = earlyVoices_.begin(); it != earlyVoices_.end();) {
        // A loop starts with the latest volume set on it; one that cannot start is dropped.
        if (it->loop) {
            it->inner = it->slot->chunk ? inner_->Play(*it->slot->chunk, it->volume, true) : 0;
            if (it->inner == 0) {
                it = earlyVoices_.erase(it);
                continue;
            }
        }
        it->slot.reset();
        ++it;
    }
}

void AsyncOpenMixer::Update() { TakeOver(); }

// After Join the flag is surely set, so TakeOver leaves a mixer in place, the silent one if need
// be.
void AsyncOpenMixer::WaitUntilOpened() {
    if (inner_) return;
    StartOpening();
    Join();
    TakeOver();
}

const char* AsyncOpenMixer::name() const { return inner_ ? inner_->name() : "opening"; }

bool AsyncOpenMixer::silent() const { return inner_ && inner_->silent(); }

std::unique_ptr<MixerChunk> AsyncOpenMixer::Load(const std::string& wavBytes) {
    TakeOver();
    auto slot = std::make_shared<Slot>();
    if (!inner_) {
        slot->bytes = wavBytes;
        std::unique_lock<std::mutex> lock(mutex_);
        // A relaxed load is enough because the flag is set under this same mutex.
        if (!workerDone_.load(std::memory_order_relaxed)) {
            toConvert_.push_back(slot);
            lock.unlock();
            earlySlots_.push_back(slot);
            return std::make_unique<AsyncChunk>(std::move(slot));
        }
        // The worker finished between the two looks: take the device over and convert here.
        lock.unlock();
        TakeOver();
    }
    std::unique_ptr<MixerChunk> chunk = inner_->Load(wavBytes);
    if (!chunk) return nullptr;
    slot->chunk = std::move(chunk);
    slot->converted = true;
    std::string().swap(slot->bytes);
    return std::make_unique<AsyncChunk>(std::move(slot));
}

int AsyncOpenMixer::Play(const MixerChunk& chunk, float volume, bool loop) {
    TakeOver();
    // The cast requires a chunk that came from this class's Load.
    const std::shared_ptr<Slot>& slot = static_cast<const AsyncChunk&>(chunk).slot;
    if (inner_) return slot->chunk ? inner_->Play(*slot->chunk, volume, loop) : 0;
    EarlyVoice v;
    v.id = nextEarly_++;
    if (nextEarly_ <= 0) nextEarly_ = kEarlyVoice;
    v.slot = slot;
    v.volume = volume;
    v.loop = loop;
    earlyVoices_.push_back(std::move(v));
    return earlyVoices_.back().id;
}

// Ids below kEarlyVoice belong to the inner mixer. The pointer is valid only until earlyVoices_
// changes.
AsyncOpenMixer::EarlyVoice* AsyncOpenMixer::FindEarly(int voice) {
    if (voice < kEarlyVoice) return nullptr;
    auto it = std::find_if(earlyVoices_.begin(), earlyVoices_.end(), [voice](const EarlyVoice& v) { return v.id == voice; });
    return it == earlyVoices_.end() ? nullptr : &*it;
}

const AsyncOpenMixer::EarlyVoice* AsyncOpenMixer::FindEarly(int voice) const {
    return const_cast<AsyncOpenMixer*>(this)->FindEarly(voice);
}

void AsyncOpenMixer::Stop(int voice) {
    if (EarlyVoice* v = FindEarly(voice)) {
        if (v->inner != 0) inner_->Stop(v->inner);
        // Erasing the entry before the device is ready also keeps its loop from ever starting.
        earlyVoices_.erase(earlyVoices_.begin() + (v - earlyVoices_.data()));
        return;
    }
    if (inner_) inner_->Stop(voice);
}

void AsyncOpenMixer::SetVolume(int voice, float volume) {
    if (EarlyVoice* v = FindEarly(voice)) {
        v->volume = volume;
        if (v->inner != 0) inner_->SetVolume(v->inner, volume);
        return;
    }
    if (inner_) inner_->SetVolume(voice, volume);
}

bool AsyncOpenMixer::IsPlaying(int voice) const {
    if (const EarlyVoice* v = FindEarly(voice)) return v->inner == 0 || inner_->IsPlaying(v->inner);
    return inner_ && inner_->IsPlaying(voice);
}

void AsyncOpenMixer::PauseAll(bool paused) {
    // Remembered so that TakeOver can pass on a pause made during the opening.
    paused_ = paused;
    if (inner_) inner_->PauseAll(paused);
}

}  // namespace mw
