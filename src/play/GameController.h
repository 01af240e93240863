// GameController: the central gameplay object of the play scene, reached through its static
// Instance. It keeps the flow of play: the tray (its own class) and what a triple or a full tray
// means, the star and combo counters, the clock, the boosters, the way from one level to the next,
// and the references to the play screen's labels and effect objects. It listens to its level
// (LevelEvents) and answers the screens over play (PlayRequests).
#pragma once

#include "board/LevelEvents.h"
#include "platform/core/Behaviour.h"
#include "play/PlayScreenParts.h"
#include "play/Tray.h"
#include "play/Wallet.h"
#include "progress/SkinWallet.h"
#include "screens/PlayRequests.h"
#include "services/PluginController.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace mw {

namespace keys {
struct IntKey;
}

class Text;
class Image;
class LevelController;
class Block;
class Transform;
class SceneObject;
class PopupContinue;
class Camera;
class RigidBody;
class PopupVictory;
class PopupComplete;
class PopupConfirm;
class SettingController;
class HomeUI;
class PopupLevel;
class PopupPuzzle;
class PopupPuzzleFragment;

// How a drag turns the stack: by torque on its rigid body, damped at once (Torque) or with a
// damping that grows while the press is held (TorqueDamped), or turned directly along the pointer's
// path and slowed down by the controller itself (Direct). Stored in the settings as 0, 1 and 2.
enum class RotateStyle { Torque = 0, TorqueDamped = 1, Direct = 2 };

class GameController : public Behaviour,
                       public LevelEvents,
                       public PlayRequests,
                       public AdRewards,
                       public AdCover,
                       public SkinWallet {
public:
    // The first controller created; a second one never replaces it. Cleared when it is destroyed.
    static GameController* Instance;

    // The player's stars, coins and boosters; every change to them goes through play's actions.
    const Wallet& wallet() const { return wallet_; }
    // The play screen's labels and effect objects: the scene fills them while it builds.
    PlayScreenParts& parts() { return parts_; }
    const PlayScreenParts& parts() const { return parts_; }

    float TimeComboMax = 10;
    float TimeCombo = 0;
    int Combo = 0;
    // Combo label colours by band: up to 3, 4-6, 7-9, 10-12, 13 and more.
    std::vector<glm::vec4> ListColorCombo{{1, 1, 1, 1}, {1, 0.9f, 0.3f, 1}, {1, 0.6f, 0.2f, 1}, {1, 0.35f, 0.3f, 1}, {0.8f, 0.4f, 1, 1}};
    bool editing = false;
    bool endless = false;
    float FadeSpeed = 1;
    int FadeFPS = 30;
    float FadedAlpha = 0.2f;
    float movingAwaySpeed = 100;

    // The clock pill's replacement on untimed levels, the victory effects, coins and challenges.
    std::vector<int> challengeReward;
    std::vector<int> claimedChallenges;
    int selectedId = 0;
    std::vector<int> unlockedSkins{0};
    std::vector<int> skinCustomColorIds;

    // Cube skins (board/CubeSkins.h) and the feature buttons (GameControllerSkins.cpp).
    // Feature buttons: [0] the skin button, [2] the challenge button; each wobbles for attention
    // until it is first pressed (a pressed button stays still on later launches too).
    std::vector<int> featureUnlockLevels;  // the level at which feature i unlocks
    bool unlockNewFeature = false;
    int newFeatureId = 0;
    // Selects a skin and stores it; the cubes already on the board keep their colours.
    void ChangeSkin(int skinId) override;
    // Adds a skin to the owned list (as it comes: a repeat is kept) and stores the list.
    void UnlockSkill(int skinId) override;
    // The selected skin wears colour `id` of its collection; stores the list and re-colours the board.
    void ChangeColor(int id) override;
    int Coins() const override { return wallet_.coins(); }
    const std::vector<int>& OwnedSkins() const override { return unlockedSkins; }
    int SkinInUse() const override { return selectedId; }
    const std::vector<int>& SkinColours() const override { return skinCustomColorIds; }
    // The skin shop's advertisement: the coins it shows beside its button.
    void GrantShopCoins();
    void OnButtonSkin();
    void OnButtonChallenge();
    void CheckUnlockFeature(int level);
    void UnlockNewFeature();
    void ShowFeatureBtn(int id, bool notice);
    void ShowButtonUI();
    // A short pulse of feature button `id`.
    void ShowFeatureFX(int id, bool notice);
    // The purchase that removes ads: the banner backdrop and the remove-ads button go.
    void PurchaseNoAds();

    // Boosters: counts, their labels and the advertisement badges shown when a count is used up.

    // View control: the stack's pivot and its rigid body, the camera, the tap ray's layers.
    RotateStyle rotateStyle = RotateStyle::Torque;
    SceneObject* cubeRotate = nullptr;
    RigidBody* stackBody = nullptr;
    Camera* camz = nullptr;
    int blockLayer = 1 << 8;
    float maxClickTime = 0.5f;
    float rotateSpeed = 300;
    float dragAcc = 3;
    float deAcc = 0;
    float minZoom = 40, maxZoom = 96;
    float TouchZoomSpeed = 1.12f, MouseZoomSpeed = 56;

    PopupContinue* popupContinue = nullptr;
    PopupVictory* popupVictory = nullptr;
    PopupComplete* popupComplete = nullptr;
    PopupConfirm* popupConfirm = nullptr;
    SettingController* popupSetting = nullptr;
    HomeUI* popupHomeUI = nullptr;
    PopupLevel* popupLevel = nullptr;
    SceneObject* popupLoading = nullptr;
    // The coins paid by the last ShowPopupNext, for the level-complete card.
    int lastCoinAdd = 0;

    LevelController* levelController = nullptr;
    float TimePush = 0;        // seconds used on the level clock
    int MaxTime = 0;           // seconds allowed

    // The seven slots and the cubes waiting in them.
    Tray tray;


    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Puts a board cube into the tray; refused (false) when the tray has no free slot.
    bool SelectBlock(Block* block);
    // Sends every tray cube that is not at its slot to its slot in `time` seconds.
    void ResetPositionSelect(float time);
    // Empties the tray list and restarts the selection counter.
    void ResetSelect();
    // The level is won: hands over to the victory sequence.
    void ShowVictory();
    // Shows the continue popup: the tray is full or the time is up.
    void ShowContinue();
    // Records a won level, inside the caller's transaction: 150 stars, the level's coins (more the
    // first time, then it joins the completed list), lastCoinAdd.
    void RecordWin();
    // After a win's next: an interstitial opportunity; pays the coins of a challenge not yet
    // claimed (a level's were paid by RecordWin).
    void ShowPopupNext(bool challenge, int challengeId, bool challengeR = true);
    void AddCoin(int coinAdd) override;
    void OnButtonNextLevel() override;
    // Opens the settings popup.
    void ShowPopupSetting() override;
    // The screens around play: the home screen, the level selection and the loading cover.
    void ShowHome();
    void ShowPopupLevel() override;
    void HidePopupLevel() override;
    void ShowPopupLoading();
    void HidePopupLoading();
    // The store-rating step; the desktop has no store to rate in.
    void ShowRate() override;
    void RestartLevel() override;
    void OnButtonRestart();
    void LoadLevel(int Id) override;
    LevelController* Level() override { return levelController; }
    bool BuyContinue(int price) override;

    // What the level tells the game (see LevelEvents).
    void OnLevelStarted(int level) override;
    // Logs the completion, unlocks the next level and records the win.
    void OnLevelWon(int level) override;
    void OnVictory() override { ShowVictory(); }
    void OnBoardCleared() override { ResetSelect(); }
    // An interstitial opportunity.
    void OnLevelLeft() override;
    void OnLevelClock(int seconds) override;
    void OnLevelLabel(const std::string& text) override;
    std::size_t TrayCubeCount() const override { return tray.ListSelect().size(); }
    const Cube* TrayCube(std::size_t slot) const override;
    bool PlaceInTray(Cube* cube, std::size_t slot) override;
    LevelCounters Counters() const override;
    void RestoreCounters(const LevelCounters& counters) override;
    SkinChoice SelectedSkin() const override;

    // What the ads gateway tells the game: a refill or the continue earned, or the continue's
    // advertisement not shown (the popup then closes as a give-up).
    void GrantReward(VideoReward reward) override;
    void RewardNotShown(VideoReward reward) override;
    // A full-screen advertisement covers play: its own hold on the level (PlayHold::Advert).
    void CoverPlay(bool covered) override;
    int PlayedLevel() const override;
    // A free explosion effect from the pool, made from EffectExplore when all are busy.
    SceneObject* GetAEffectExplore();
    // Shows the combo from its second match on: the flash, the pop and the colour of its band.
    void SetTextCombo();
    void FadeInFxCombo();
    void FadeOutFxCombo();
    void ChangeAlpha(float a);
    void EffectScaleCombo1();
    void EffectScaleCombo2();
    void ChangeColorFx();
    void ChangeColorTextFx(float i);

    // The pointer: a press, the hold, and a release that is a tap selects the cube under it.
    void CheckMouse();
    void FixedUpdate() override;
    void SetZoomSize(float size);
    void SetZoomSize(float minZoomz, float maxZoomz);
    void SetMinZoom(float value);
    void SetMaxZoom(float value);
    void Zoom(float deltaMagnitudeDiff, float speed);
    // The boosters. The hint crushes the first tray group completed from the board (or a board
    // triple with an empty tray); it does nothing, and costs nothing, when no triple can be formed.
    void OnButtonUndo();
    // The escape booster: a rewarded advertisement whose reward lets up to three free cubes leave.
    void AutoEscape();
    void OnButtonHint();
    bool Hint();
    void SetTextHint();
    void SetTextUndo();
    // Continue after a loss: play again, 60 more seconds, the tray emptied by hints.
    void SaveLife();
    // The continue's outcome without resuming play (the popup still closes over it): 60 more
    // seconds and the tray emptied by hints, stored in one transaction.
    void ContinueLevel();
    bool holding() const { return hold; }
    float pressTimer() const { return timeCount; }

    int explosionPoolSize() const { return static_cast<int>(PoolEffectExplore.size()); }

    // The puzzle collection (GameControllerPuzzle.cpp).
    // The pictures of the collection by sprite name: picture q of puzzle p is element p * 6 + q.
    std::vector<std::string> puzzlePicture;
    PopupPuzzle* popupPuzzle = nullptr;
    PopupPuzzleFragment* popupPuzzleFragment = nullptr;
    // The fragment the last win collected, until the victory popup's next has shown it; -1 for none.
    int wonFragmentId = -1;
    // Called within the win's store transaction, on a level's first completion: when the level
    // carries a fragment and some puzzle is still open, one fragment is collected and kept for the
    // fragment popup.
    void CollectLevelFragment(int level);
    // Opens the fragment popup for the fragment the last win collected; false when there is none.
    bool ShowWonFragment();
    void ShowPopupPuzzle();
    bool HasSkin(int skinId) const;

private:
    friend struct PlayProbe;  // the tests' starting points (tests/PlayProbe.h)

    void HandleTap();
    // The star counter's label shows the wallet's stars.
    void ShowStars();
    void RunClockAndCombo();
    void LoadStoredProgress();
    void LoadSkinsAndFeatures();
    void StopFeatureWobble(int id, const keys::IntKey* pressed);
    void CrushHintGroup(const std::vector<Block*>& cubes);
    void CountMatch();
    void HandleHold();
    void HandleKeys();
    glm::vec3 PointerWorld() const;

    // Hands this controller to its level as the listener of its announcements.
    void ListenToLevel();

    // The scene's store, looked up at each write (the scene may be given one after the controller).
    PrefStore* SceneStore() const;
    Wallet wallet_{[this] { return SceneStore(); }};
    PlayScreenParts parts_;

    // Read by name by the cube's motions (play/Block.cpp: the crush's stars fly to the counter);
    // they are the parts' own.
    friend class Block;
    const std::vector<SceneObject*>& ListStar = parts_.crushStars;
    Transform* const& PositionStar = parts_.starTarget;
    std::vector<SceneObject*> PoolEffectExplore;
    float timeCount = 0;
    glm::vec3 StartClickPos{0.0f};
    bool hold = false;
    glm::vec3 lastPos{0.0f};
    glm::vec3 rotateDir{0.0f};
    bool delete_ = false;
    glm::vec4 ColorStart{1.0f};
    glm::vec4 ColorEnd{1.0f};
};

}  // namespace mw
