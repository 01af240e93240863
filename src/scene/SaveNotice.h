// While another program holds the save file locked, or the disk is full, the game's writes wait in
// memory (see PrefStore): this keeps retrying them and shows a small line at the foot of the screen,
// saying why, until they are saved, so that the player knows progress is not kept yet.
#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace mw {

class Scene;
class SceneObject;
class Text;

class SaveNotice : public Behaviour {
public:
    // The banner's lines, keys of the text tables: "Progress cannot be saved right now: the save file
    // is in use", "Progress is waiting to be saved: the disk is full", and at a start whose store
    // was damaged and replaced, for a while, where the old file went ({path}).
    static constexpr const char* kMessageKey = "notice.save_failed";
    static constexpr const char* kDiskFullKey = "notice.disk_full";
    static constexpr const char* kMovedAsideKey = "notice.moved_aside";
    float movedAsideSeconds = 12.0f;  // real seconds the start's message stays

    SceneObject* banner = nullptr;  // shown while writes are waiting
    Text* text = nullptr;           // the banner's line
    float retrySeconds = 0.25f;     // real seconds between tries; each try waits at most the short busy timeout

    void Update() override;

private:
    double nextTry_ = 0;
    bool checkedStart_ = false;
    double startMessageUntil_ = 0;
    std::string movedAsideTo_;  // the old file's path, while the start's message is due
    const char* shownKey_ = nullptr;
};

// The notice on its own canvas above everything but the ad overlay, hidden.
SaveNotice* AddSaveNotice(Scene& scene);

}  // namespace mw
