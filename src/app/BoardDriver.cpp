// `level N` and the `level` dump key.
#include "app/BoardDriver.h"

#include "app/Driver.h"
#include "app/FindComponent.h"
#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"

#include <limits>
#include <utility>

namespace mw {

void AddBoardCommands(Driver& driver) {
    driver.AddCommand("level", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        std::string error;
        const auto number = ParseCount(args[0], std::numeric_limits<int>::max(), error);
        if (!number) return "level: " + error;
        if (*number < 1) return "level: the level number starts at 1";
        LevelController* level = FindComponent<LevelController>(d.scene());
        if (level == nullptr) return "level: the scene has no level controller";
        level->LoadLevelNumber(static_cast<int>(*number));
        return {};
    });

    static constexpr std::pair<PlayHold, const char*> kHoldNames[] = {
        {PlayHold::ContinuePopup, "continue"}, {PlayHold::VictoryPopup, "victory"},
        {PlayHold::CompleteCard, "complete"},  {PlayHold::Settings, "settings"},
        {PlayHold::Advert, "advert"},          {PlayHold::Home, "home"},
        {PlayHold::LevelSelect, "levels"},     {PlayHold::Puzzles, "puzzles"},
        {PlayHold::Screen, "screen"},
        {PlayHold::SkinShop, "shop"},
    };
    driver.AddDumpKey("level", [](Scene& scene) -> nlohmann::json {
        const LevelController* level = FindComponent<LevelController>(scene);
        if (level == nullptr) return nullptr;
        const GameController* game = FindComponent<GameController>(scene);
        nlohmann::json j;
        j["number"] = level->currentLevel;
        j["started"] = level->started;
        j["gate"] = level->holds.StartGateOpen();
        nlohmann::json holds = nlohmann::json::array();
        for (const auto& [why, name] : kHoldNames)
            if (level->holds.PlayHeld(why)) holds.push_back(name);
        j["holds"] = std::move(holds);
        j["label"] = game != nullptr && game->parts().levelLabel != nullptr ? game->parts().levelLabel->text : std::string();
        j["clock"] = game != nullptr && game->parts().clock != nullptr ? game->parts().clock->text : std::string();
        j["xSize"] = level->xSize;
        j["ySize"] = level->ySize;
        j["height"] = level->height;
        j["grid"] = level->blocks;
        j["turn"] = level->StackTurnDegrees();
        return j;
    });
}

}  // namespace mw
