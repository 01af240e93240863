// GameController: the gameplay object of the play scene (one per scene: a second one is refused). It
// owns the pieces of play, each a class of its own, and ties them to the level and the screens:
//   Wallet        the stars, coins and boosters, and the grouping of an action's store writes
//   TrayFlow      a tapped cube into the tray, a triple's match and combo, the continue
//   StackInput    the finger on the stack: tap, drag, zoom
//   ScreenRouter  the screens play opens, and what they ask of the game
//   PlayerSkins, FeatureButtons   the cube skins, the top bar's feature buttons
//   PlayClock     the level's clock
//   PlayScreenParts   the labels and effect objects the scene made for play
// What it does itself: the frame (clock, combo, input), the boosters' buttons, the win's rewards
// and the victory, the challenge rewards and the won puzzle fragment. It implements the interfaces
// play is reached through (LevelEvents, PlayRequests, AdRewards, AdCover, SkinWallet, and CubeHost
// for its cubes) by handing each call to its piece; those calls are made through the interfaces. It
// reaches the sound, the ads, analytics, the progress, the settings and the challenge through the
// play context, and hands its pieces that context.
#pragma once

#include "board/LevelEvents.h"
#include "platform/core/Behaviour.h"
#include "play/CubeHost.h"
#include "play/FeatureButtons.h"
#include "play/PlayClock.h"
#include "play/PlayScreenParts.h"
#include "play/PlayerSkins.h"
#include "play/ScreenRouter.h"
#include "play/StackInput.h"
#include "play/TrayFlow.h"
#include "play/Wallet.h"
#include "progress/SkinWallet.h"
#include "screens/PlayRequests.h"
#include "services/PlayContext.h"
#include "services/PluginController.h"

#include <string>
#include <vector>

namespace mw {

class Block;
class LevelController;
class PrefStore;
class SceneObject;

// What a win pays: kWinStars stars, and the level's coins, more the first time: a first win of level
// n pays n * n + kFirstWinCoinBase coins (level 0 counts as 1), a replay
// kReplayCoinsPerLevel * n + kReplayCoinBase.
inline constexpr int kWinStars = 150;
inline constexpr int kFirstWinCoinBase = 98;
inline constexpr int kReplayCoinsPerLevel = 2;
inline constexpr int kReplayCoinBase = 9;

class GameController : public Behaviour,
                       public LevelEvents,
                       public PlayRequests,
                       public AdRewards,
                       public AdCover,
                       public SkinWallet,
                       public CubeHost,
                       public PlayContextUser {
public:
    // The first controller created; a second one never replaces it. Cleared when it is destroyed.
    // The game itself reaches it through handles; the tests read it.
    static GameController* Instance;

    // The pieces. Screens and drivers read state through the const ones; what changes state is
    // an action (a button, a request, a tap), never a write into a count.
    const Wallet& wallet() const { return wallet_; }
    const PlayClock& clock() const { return clock_; }
    TrayFlow& flow() { return flow_; }
    const TrayFlow& flow() const { return flow_; }
    StackInput& stack() { return input_; }
    const StackInput& stack() const { return input_; }
    ScreenRouter& screens() { return screens_; }
    const ScreenRouter& screens() const { return screens_; }
    const PlayerSkins& skins() const { return skins_; }
    FeatureButtons& features() { return features_; }
    // The play screen's labels and effect objects: the scene fills them while it builds.
    PlayScreenParts& parts() { return parts_; }
    const PlayScreenParts& parts() const { return parts_; }

    // The level it plays; it becomes the level's listener when the controller wakes.
    void UseLevel(LevelController* level) { level_ = level; }
    LevelController* const& levelController = level_;

    // Endless mode: no restart, and the finger works with play stopped. The level editor: a tap
    // deletes or creates a cube instead of taking it.
    bool InEndlessMode() const override { return endless; }
    void SetEndlessMode(bool on) { endless = on; }
    bool InEditMode() const override { return editing; }
    void SetEditMode(bool on) { editing = on; }

    void TuneCubeMotion(const CubeMotion& motion) { motion_ = motion; }

    // The play screen's buttons. The hint crushes the first tray group completed from the board (or
    // a board triple with an empty tray); it does nothing, and costs nothing, when no triple can be
    // formed. A spent booster offers the rewarded advertisement that refills it.
    void OnButtonUndo();
    void OnButtonHint();
    void OnButtonRestart();
    void OnButtonSkin() { features_.Pressed(FeatureButtons::kSkin); }
    void OnButtonChallenge() { features_.Pressed(FeatureButtons::kChallenge); }

    // Records a won level, inside the caller's transaction: the win's stars, the level's coins (more
    // the first time, then it joins the completed list), lastCoinAdd.
    void RecordWin();
    // The level is won: the victory's bursts, then the victory popup.
    void ShowVictory();
    // After a win's next: an interstitial opportunity; pays the coins of a challenge not yet
    // claimed (a level's were paid by RecordWin).
    void ShowPopupNext(bool challenge, int challengeId, bool challengeR = true);
    // The coins paid by the last win or challenge, for the level-complete card.
    int lastCoinAdd() const { return lastCoinAdd_; }

    // The challenge stages' rewards by index (the challenge controller reads them from its stages),
    // and the stages whose reward was paid.
    void UseChallengeRewards(std::vector<int> rewards) { challengeReward_ = std::move(rewards); }
    const std::vector<int>& claimedChallenges() const { return claimedChallenges_; }

    // The fragment the last win collected, until the victory popup's next has shown it; -1 for none.
    int wonFragment() const { return wonFragmentId_; }
    // Opens the fragment popup for the fragment the last win collected; false when there is none.
    bool ShowWonFragment();

    int explosionPoolSize() const { return static_cast<int>(explosions_.size()); }

    // The frame (the scene looks these two up by name to know who takes part in its loops).
    void Update() override;
    void FixedUpdate() override { input_.FixedUpdate(); }

private:
    friend struct PlayProbe;  // the tests' starting points (tests/PlayProbe.h)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // LevelEvents: what the level tells the game.
    void OnLevelStarted(int level) override;
    // Logs the completion, unlocks the next level and records the win.
    void OnLevelWon(int level) override;
    void OnVictory() override { ShowVictory(); }
    void OnBoardCleared() override {
        flow_.ResetSelect();
        parts_.HoldTopBar(false);
    }
    // An interstitial opportunity.
    void OnLevelLeft() override;
    void OnLevelClock(int seconds) override;
    void OnLevelLabel(const std::string& key, const TextArgs& args) override;
    std::size_t TrayCubeCount() const override { return flow_.tray().size(); }
    const Cube* TrayCube(std::size_t slot) const override { return flow_.TrayCube(slot); }
    bool PlaceInTray(Cube* cube, std::size_t slot) override { return flow_.PlaceInTray(cube, slot); }
    LevelCounters Counters() const override;
    void RestoreCounters(const LevelCounters& counters) override;
    SkinChoice SelectedSkin() const override { return skins_.Choice(); }

    // PlayRequests: what the screens over play ask of it.
    LevelController* Level() override { return level_; }
    void RestartLevel() override { screens_.RestartLevel(); }
    void OnButtonNextLevel() override { screens_.NextLevel(); }
    void ShowRate() override { screens_.ShowRate(); }
    bool BuyContinue(int price) override;
    void ShowPopupLevel() override { screens_.ShowPopupLevel(); }
    void HidePopupLevel() override { screens_.HidePopupLevel(); }
    void ShowPopupSetting() override { screens_.ShowPopupSetting(); }
    void LoadLevel(int id) override { screens_.LoadLevel(id); }
    void ChooseLevel(int id) override { screens_.ChooseLevel(id, AttemptInProgress()); }

    // AdRewards: a refill or the continue earned, or the continue's advertisement not shown (the
    // popup then closes as a give-up).
    void GrantReward(VideoReward reward) override;
    void RewardNotShown(VideoReward reward) override;
    // AdCover: a full-screen advertisement covers play: its own hold on the level (PlayHold::Advert).
    void CoverPlay(bool covered) override;
    int PlayedLevel() const override;

    // SkinWallet: the skin shop's view of the coins and skins.
    int Coins() const override { return wallet_.coins(); }
    const std::vector<int>& OwnedSkins() const override { return skins_.owned(); }
    int SkinInUse() const override { return skins_.selected(); }
    const std::vector<int>& SkinColours() const override { return skins_.colours(); }
    void UnlockSkin(int skinId) override { skins_.Unlock(skinId); }
    void AddCoin(int coinAdd) override { wallet_.AddCoins(coinAdd); }
    void ChangeSkin(int skinId) override { skins_.Select(skinId); }
    // Colours the skin in use and re-colours the board.
    void ChangeColor(int id) override;

    // The clock of the frame: runs while play does; a spent clock offers the continue.
    void RunClock(float dt);
    // The escape booster: a rewarded advertisement whose reward lets up to three free cubes leave.
    void AutoEscape();
    // Called within the win's store transaction, on a level's first completion: when the level
    // carries a fragment and some puzzle is still open, one fragment is collected and kept for the
    // fragment popup.
    void CollectLevelFragment(int level);
    void LoadChallengeClaims();
    // The counters' labels show the wallet.
    void ShowStars() { parts_.ShowStars(wallet_.stars()); }
    void ShowBoosters();
    // Hands this controller to its level as the listener of its announcements.
    void ListenToLevel();
    // The scene's store, looked up at each write (the scene may be given one after the controller).
    PrefStore* SceneStore() const;

    // CubeHost: what its cubes ask of it, each the owning piece's own.
    const CubeMotion& Motion() const override { return motion_; }
    // A free explosion effect from the pool, made with the parts' factory when all are busy.
    SceneObject* TakeExplosion() override;
    const std::vector<SceneObject*>& CrushStars() const override { return parts_.crushStars; }
    Transform* StarTarget() const override { return parts_.starTarget; }
    int Combo() const override { return flow_.combo(); }
    void CloseUpTray(float seconds) override { flow_.ResetPositionSelect(seconds); }

    // Whether a challenge stage is on the board: its taps and its boosters are the challenge's.
    bool InChallengeStage() const;
    // Whether the player has taken a cube in the attempt on the board (a restored one included,
    // while its tray holds cubes): leaving it for another level loses that.
    bool AttemptInProgress() const;

    LevelController* level_ = nullptr;
    CubeMotion motion_;
    bool editing = false;
    bool endless = false;

    PlayScreenParts parts_;
    Wallet wallet_{[this] { return SceneStore(); }};
    PlayClock clock_;
    ScreenRouter screens_{level_, context};
    TrayFlow flow_{*this, wallet_, clock_, parts_, screens_, level_, context};
    StackInput input_{*this, level_, flow_, parts_, editing, endless, context};
    PlayerSkins skins_{[this] { return SceneStore(); }, context};
    FeatureButtons features_{*this, parts_, [this] { return SceneStore(); }};

    std::vector<int> challengeReward_;
    std::vector<int> claimedChallenges_;
    int lastCoinAdd_ = 0;
    int wonFragmentId_ = -1;
    std::vector<SceneObject*> explosions_;
};

}  // namespace mw
