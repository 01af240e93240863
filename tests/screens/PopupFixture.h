// A bare scene for the result popups: the gameplay and level controllers they reach, an analytics
// logger whose events are kept in memory, and the two fade popups with their groups and blockers.
#pragma once

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/CanvasGroup.h"
#include "play/GameController.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "services/AnalyticsController.h"

#include <memory>
#include <string>
#include <vector>

namespace mw::test {

class RecordedAnalytics : public AnalyticsService {
public:
    explicit RecordedAnalytics(std::vector<std::string>* events) : events_(events) {}
    void LogEvent(const std::string& name) override { events_->push_back(name); }
    void LogEvent(const std::string& name, const std::string&, double) override { events_->push_back(name); }
    void LogEvent(const std::string& name, const std::string&, const std::string&) override { events_->push_back(name); }
    void LogEvent(const std::string& name, const Params&) override { events_->push_back(name); }
    void LogLogin() override {}

private:
    std::vector<std::string>* events_;
};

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
        game->levelController = level;
        auto* logger = scene.CreateObject("AnalyticsController")->AddComponent<AnalyticsController>();
        logger->service = std::make_unique<RecordedAnalytics>(&events);
        popupContinue = MakePopup<PopupContinue>("PopupContinue");
        popupVictory = MakePopup<PopupVictory>("PopupVictory");
        scene.FlushNewBehaviours();
    }

    template <typename P>
    P* MakePopup(const std::string& name) {
        SceneObject* root = scene.CreateObject(name);
        P* popup = root->AddComponent<P>();
        popup->Group = root->AddComponent<CanvasGroup>();
        popup->Che = scene.CreateObject("Che", root->transform());
        popup->Che->SetActive(false);
        root->SetActive(false);
        return popup;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
};

}  // namespace mw::test
