// FeatureButtons: the top bar's feature buttons (the skin button, the challenge button), which
// wobble for attention until each is first pressed (a pressed button stays still on later launches
// too), their pulse, the dormant hooks that would unlock a feature at a level, and the no-ads
// purchase that takes the banner's backdrop and the remove-ads button away.
#pragma once

#include <functional>
#include <vector>

namespace mw {

class Behaviour;
class PrefStore;
struct PlayScreenParts;

namespace keys {
struct IntKey;
}

class FeatureButtons {
public:
    // The indices of PlayScreenParts::featureButtons.
    static constexpr int kSkin = 0;
    static constexpr int kChallenge = 2;

    // `host` runs the pulse (the gameplay controller); `store` is looked up at each write.
    FeatureButtons(Behaviour& host, const PlayScreenParts& parts, std::function<PrefStore*()> store);

    // A launch: the buttons pressed before stand still, and a bought no-ads holds.
    void Load();
    // Feature `id` was pressed: it stops wobbling, and the store remembers.
    void Pressed(int id);
    // A short pulse of feature button `id`.
    void ShowFx(int id, bool notice);
    // The purchase that removes ads: the banner backdrop and the remove-ads button go.
    void RemoveAds();

    // The level at which each feature unlocks (by index of the buttons; 0 or none: from the start).
    void UseUnlockLevels(std::vector<int> levels) { unlockLevels_ = std::move(levels); }
    // Whether feature `id` is open to a player who has reached `level`.
    bool UnlockedAt(int id, int level) const {
        return id < 0 || static_cast<size_t>(id) >= unlockLevels_.size() || level >= unlockLevels_[static_cast<size_t>(id)];
    }
    void CheckUnlock(int level);
    void UnlockNew();
    bool unlockPending() const { return unlockPending_; }
    int newFeature() const { return newFeature_; }

private:
    void StopWobble(int id, const keys::IntKey* pressed);

    Behaviour& host_;
    const PlayScreenParts& parts_;
    std::function<PrefStore*()> store_;
    std::vector<int> unlockLevels_;
    bool unlockPending_ = false;
    int newFeature_ = 0;
};

}  // namespace mw
