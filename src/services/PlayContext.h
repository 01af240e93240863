// PlayContext: what the behaviours around play reach of each other (the sound, the ads gateway,
// analytics and attribution, the progress store, the level, the game's requests and wallet, the
// settings popup, the skin shop and the arrow challenge), built once by the play scene and held through handles: an
// entry reads null where there is none or once its object is gone (`peers().sound.get()`), and the
// behaviour skips what is missing.
//
// It lives with the scene (a scene system, which outlasts every object). A behaviour that needs it
// derives from PlayContextUser; the scene hands it to every one of them as it is built
// (HandOutPlayContext), and whatever makes one later passes its own on. A behaviour on its own in a
// test has none and asks nothing of the others.
//
// The classes are only declared here: the context adds no include edge; a user includes the header
// of what it calls.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace mw {

class AnalyticsController;
class AttributionTracking;
class PluginController;
class LevelController;
class SoundController;
class SettingController;
class PlayRequests;
class SkinWallet;
class Data;
class PopupCubeSkin;
class ChallengeController;

class PlayContext : public SceneSystem {
public:
    PlayContext() = default;
    explicit PlayContext(Scene&) {}

    Handle<SoundController> sound;
    Handle<PluginController> ads;
    Handle<AnalyticsController> analytics;
    Handle<AttributionTracking> attribution;
    Handle<Data> data;
    Handle<LevelController> level;
    // The gameplay controller, through what the screens may ask of it and the skin shop's wallet.
    Handle<PlayRequests> play;
    Handle<SkinWallet> wallet;
    Handle<SettingController> settings;
    Handle<PopupCubeSkin> shop;
    // The arrow challenge, whose stage, while one is on the board, answers the taps and the boosters.
    Handle<ChallengeController> challenge;
};

// A behaviour that reaches the others through the scene's context; `context` is null until it is
// handed one.
class PlayContextUser {
public:
    const PlayContext* context = nullptr;

protected:
    ~PlayContextUser() = default;
    // The context handed over, or one with every entry empty.
    const PlayContext& peers() const { return context != nullptr ? *context : kNoPeers; }

private:
    static inline const PlayContext kNoPeers{};
};

// Gives `context` to every behaviour of `scene` that uses one (a scene's objects, active or not).
void HandOutPlayContext(Scene& scene, const PlayContext& context);

}  // namespace mw
