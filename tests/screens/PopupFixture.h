// A bare scene for the result popups: the gameplay and level controllers they reach, an analytics
// logger whose events are kept in memory, the two fade popups with their groups and blockers, and on
// request a level-complete card of plain objects with lists of known lengths.
#pragma once

#include "../RecordingAnalytics.h"
#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/CanvasGroup.h"
#include "play/GameController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PopupComplete.h"
#include "screens/PopupContinue.h"
#include "screens/ScaleInOut.h"
#include "screens/PopupVictory.h"
#include "services/AnalyticsController.h"
#include "services/PlayContext.h"

#include <memory>
#include <string>
#include <vector>

namespace mw::test {

struct PopupScene {
    std::unique_ptr<PrefStore> prefs = PrefStore::OpenInMemory();
    Scene scene;
    std::vector<std::string> events;
    GameController* game = nullptr;
    LevelController* level = nullptr;
    PopupContinue* popupContinue = nullptr;
    PopupVictory* popupVictory = nullptr;

    PopupScene() {
        scene.SetPrefs(prefs.get());
        game = scene.CreateObject("GameController")->AddComponent<GameController>();
        level = scene.CreateObject("LevelController")->AddComponent<LevelController>();
        // The board itself is not needed here: the level controller only carries its fields.
        level->SetEnabled(false);
        game->UseLevel(level);
        auto* logger = scene.CreateObject("AnalyticsController")->AddComponent<AnalyticsController>();
        logger->service = std::make_unique<RecordingAnalytics>(&events);
        popupContinue = MakePopup<PopupContinue>("PopupContinue");
        popupVictory = MakePopup<PopupVictory>("PopupVictory");
        PlayContext& context = scene.System<PlayContext>();
        context.analytics = logger;
        context.level = level;
        context.play = game;
        HandOutPlayContext(scene, context);
        scene.FlushNewBehaviours();
    }

    template <typename P>
    P* MakePopup(const std::string& name) {
        SceneObject* root = scene.CreateObject(name);
        P* popup = root->AddComponent<P>();
        popup->Group = root->AddComponent<CanvasGroup>();
        popup->blocker = scene.CreateObject("Blocker", root->transform());
        popup->blocker->SetActive(false);
        root->SetActive(false);
        return popup;
    }

    // The card hidden as the scene leaves it: items off at scale 0, the icon's pulse off. Three
    // icons and seven phrases, so that drawing them in the other order gives other results.
    PopupComplete* MakeCard() {
        SceneObject* root = scene.CreateObject("PopupComplete");
        auto* card = root->AddComponent<PopupComplete>();
        card->context = &scene.System<PlayContext>();
        card->iconList = {"icon/a", "icon/b", "icon/c"};
        card->iconFailList = {"icon/sad", "icon/grey"};
        card->congratStrs = {"Amazing", "Brilliant", "Well done", "Superb", "Fantastic", "Great", "Nice one"};
        auto item = [&](const std::string& name) {
            SceneObject* o = scene.CreateObject(name, root->transform());
            o->transform()->SetLocalScale(glm::vec3(0.0f));
            o->SetActive(false);
            return o;
        };
        SceneObject* emo = item("EmoIcon");
        emo->transform()->SetLocalPosition(PopupComplete::kEmoRest);
        card->emoIcon = emo->AddComponent<Image>();
        // A pulse that holds still, so that the scale the show gave the icon can be read.
        auto* pulse = emo->AddComponent<ScaleInOut>();
        pulse->speed = 0.0f;
        pulse->SetEnabled(false);
        card->emoAnimation = pulse;
        SceneObject* congrat = item("Congrat");
        card->congratTxt = congrat->AddComponent<Text>();
        SceneObject* title = item("Title");
        // The title's label sits on a child, as a line with a backdrop would have it.
        scene.CreateObject("Label", title->transform())->AddComponent<Text>();
        card->textList = {congrat, title};
        card->coinText = item("CoinText")->AddComponent<Text>();
        card->btnRetry = item("ButtonRetry");
        card->continueBtn = scene.CreateObject("ButtonContinue", root->transform());
        card->continueBtn->SetActive(false);
        card->congratFX = scene.CreateObject("CongratFX", root->transform());
        root->SetActive(false);
        scene.FlushNewBehaviours();
        return card;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
};

}  // namespace mw::test
