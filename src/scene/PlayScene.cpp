// The play scene, built in code one step at a time. Each subsystem adds a step here that creates its
// objects and wires what it owns; a step may use the objects of the steps before it.
#include "scene/PlayScene.h"

#include "board/LevelController.h"
#include "platform/core/DestroyWatch.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/ChallengeController.h"
#include "play/GameController.h"
#include "progress/Data.h"
#include "progress/HomeUI.h"
#include "progress/PopupCubeSkin.h"
#include "progress/PopupLevel.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "progress/SkinCatalogue.h"
#include "scene/BoardScene.h"
#include "scene/ChallengeScene.h"
#include "scene/HomeScene.h"
#include "scene/PlayObjects.h"
#include "scene/PlayScreen.h"
#include "scene/PopupScene.h"
#include "scene/PuzzleScene.h"
#include "scene/SaveNotice.h"
#include "scene/ServicesScene.h"
#include "scene/SettingsScene.h"
#include "scene/SkinShopScene.h"
#include "screens/PopupComplete.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "services/AnalyticsController.h"
#include "services/PlayContext.h"
#include "services/PluginController.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"
#include "text/Texts.h"

namespace mw {

namespace {

// The player's progress store and the sound player, which join the scene's context.
Data* AddServiceObjects(Scene& scene) {
    Data* data = scene.CreateObject("Data")->AddComponent<Data>();
    LoadSkinCatalogue(scene, *data);
    PlayContext& context = scene.System<PlayContext>();
    context.data = data;
    context.sound = CreateSoundPlayer(scene);
    return data;
}

// Play still keeps plain pointers to the board and the screens around it: each is cleared as its
// target goes, so that play skips what is missing instead of reading freed memory.
void ClearPlayPointersWhenGone(GameController& game, ChallengeController* challenge) {
    if (LevelController* level = game.levelController)
        WhenGone(*level->gameObject(), game, [&game] { game.UseLevel(nullptr); });
    PlayPopups& popups = game.screens().popups();
    ClearWhenGone(game, popups.continueOffer);
    ClearWhenGone(game, popups.victory);
    ClearWhenGone(game, popups.complete);
    ClearWhenGone(game, popups.confirm);
    ClearWhenGone(game, popups.settings);
    ClearWhenGone(game, popups.home);
    ClearWhenGone(game, popups.levels);
    ClearWhenGone(game, popups.puzzles);
    ClearWhenGone(game, popups.fragment);
    if (challenge == nullptr) return;
    ClearWhenGone(*challenge, challenge->game);
    ClearWhenGone(*challenge, challenge->levelController);
    ClearWhenGone(*challenge, challenge->popupComplete);
}

// The play screen's parts, the camera the zoom turns and the tray's slots are plain pointers too: a
// label or an effect that goes is no longer shown, a camera that goes takes the zoom with it, and a
// slot that goes leaves the tray without slots, so it takes no more cubes.
void ClearPartsWhenGone(GameController& game) {
    PlayScreenParts& parts = game.parts();
    for (Text** label : {&parts.levelLabel, &parts.starCount, &parts.clock, &parts.hintCount, &parts.undoCount,
                         &parts.comboLabel, &parts.editModeLabel})
        ClearWhenGone(game, *label);
    for (Image** image : {&parts.comboFlash, &parts.comboTimer}) ClearWhenGone(game, *image);
    for (SceneObject** object : {&parts.noLimitPill, &parts.hintAdBadge, &parts.undoAdBadge, &parts.explosion,
                                 &parts.bannerBackdrop, &parts.removeAdsButton})
        ClearWhenGone(game, *object);
    for (std::vector<SceneObject*>* list : {&parts.crushStars, &parts.victoryEffects, &parts.featureButtons})
        for (SceneObject*& object : *list) ClearWhenGone(game, object);
    ClearWhenGone(game, parts.starTarget);
    // The top bar's group, held from a level's last crush: without it there is nothing to hold.
    ClearWhenGone(game, parts.topBarGroup);
    ClearWhenGone(game, parts.explosionParent);
    if (const Camera* camera = game.stack().stack().camera)
        WhenGone(*camera->gameObject(), game, [&game] { game.stack().ForgetCamera(); });
    for (Transform* slot : game.flow().tray().PositionSelect)
        WhenGone(*slot->gameObject(), game, [&game] { game.flow().LoseSlots(); });
}

}  // namespace

void BuildPlayScene(Scene& scene, PlaySceneOptions options) {
    // 0. The texts in the player's language (its tables read now: a system made later, in the
    // middle of a frame, would join the list of systems being walked).
    Texts::Of(scene).language();
    // 1. The camera, the level and gameplay controllers with their labels, the analytics logger.
    BoardSceneObjects board = AddBoardObjects(scene, std::move(options.analytics));
    if (options.catalogue) board.levelController->catalogue.UseCatalogue(std::move(options.catalogue));
    // 2. Progress and sound.
    Data* data = AddServiceObjects(scene);
    // 3. The stack, the cube factory, the tray, stars, explosions and counters.
    AddPlayObjects(scene, *board.gameController, *board.levelController);
    // 4. The result popups on their canvas above the play screen, hidden.
    PopupSceneObjects popups = AddPopupObjects(scene, Camera::main(scene));
    board.gameController->screens().popups().continueOffer = popups.popupContinue;
    board.gameController->screens().popups().victory = popups.popupVictory;
    WirePopupFlow(*board.gameController, popups);
    // 5. The ads gateway with its local network and blocker, and attribution.
    ServicesSceneObjects ads = AddServicesObjects(scene, board.gameController);
    ads.plugin->rewards = board.gameController;
    // 6. The play screen's canvas: the labels above laid out, the booster and restart buttons.
    PlayScreenObjects screen = AddPlayScreen(scene, *board.gameController, *board.levelController);
    // 7. The settings popup on its own canvas just above the result popups, hidden.
    SettingController* settings = AddSettingsObjects(scene, Camera::main(scene)).popupSetting;
    board.gameController->screens().popups().settings = settings;
    // 8. The home screen and the level selection, between the play screen and the popups, hidden.
    HomeSceneObjects home = AddHomeObjects(scene, Camera::main(scene), *board.gameController);
    // 8b. The arrow challenge: its controller, marks, list and the top bar's button.
    SceneObject* topBar = scene.Find("TopBar");
    ChallengeSceneObjects challenge =
        AddChallengeObjects(scene, Camera::main(scene), *board.gameController, *board.levelController, home.home,
                            topBar != nullptr ? topBar->transform() : nullptr);
    GameController* game = board.gameController;
    HideUnderHome(home.home, {screen.screenGroup, challenge.marksGroup});
    // The crush's stars wait at the star counter, which the home screen hides: they go with it.
    if (home.home != nullptr)
        home.home->onCover = [game = Handle<GameController>(board.gameController)](bool covering) {
            if (game == nullptr) return;
            for (SceneObject* star : game->parts().crushStars)
                if (star != nullptr && star->activeSelf() == covering) star->SetActive(!covering);
        };
    // 8b. The skin shop over the home screen, hidden; the home and play screens' skin buttons open it.
    PopupCubeSkin* shop = AddSkinShop(scene, home.canvas, *game, home.home);
    settings->showHome = [game = Handle<GameController>(game)] {
        if (game != nullptr) game->screens().ShowHome();
    };
    // 9. The puzzle collection (its button on the home screen) and the new-fragment popup that a
    //    won level's next shows before the level-complete card, hidden.
    PuzzleSceneObjects puzzles = AddPuzzleObjects(scene, Camera::main(scene), *game, *data, home.home);
    WirePuzzleFlow(*game, popups.popupVictory, popups.popupComplete, puzzles.fragment);
    // 10. The notice that progress is waiting to be saved, hidden.
    AddSaveNotice(scene);
    ClearPlayPointersWhenGone(*game, challenge.controller);
    ClearPartsWhenGone(*game);

    // The context the behaviours reach each other through (the services' share is already in).
    PlayContext& context = scene.System<PlayContext>();
    context.analytics = board.analytics;
    context.level = board.levelController;
    context.play = game;
    context.wallet = game;
    context.settings = settings;
    context.shop = shop;
    context.challenge = challenge.controller;
    HandOutPlayContext(scene, context);

    // Every behaviour above wakes now, with its fields set, before the first frame.
    scene.FlushNewBehaviours();
    // The canvases, now listed, are placed through the main camera: once it goes they are placed on
    // the screen itself. Their watches wake with the rest.
    for (Canvas* canvas : scene.System<CanvasSystem>().canvases()) ClearWhenGone(*canvas, canvas->worldCamera);
    scene.FlushNewBehaviours();
}

}  // namespace mw
