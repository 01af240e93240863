// The challenge's commands and dump key of the automation driver.
#include "app/ChallengeDriver.h"

#include "app/Driver.h"
#include "app/FindComponent.h"
#include "board/LevelController.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Scene.h"
#include "play/ChallengeController.h"
#include "play/GameController.h"

#include <string>

namespace mw {

void AddChallengeCommands(Driver& driver) {
    driver.AddCommand("challenge-stage", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        ChallengeController* challenge = FindComponent<ChallengeController>(d.scene());
        if (challenge == nullptr) return "challenge-stage: the scene has no challenge";
        std::string error;
        const auto n = ParseCount(args[0], static_cast<long>(challenge->stages().size()), error);
        if (!n || *n < 1) return "challenge-stage: " + (error.empty() ? "stages are numbered from 1" : error);
        challenge->PlayStage(static_cast<int>(*n) - 1);
        return {};
    });
    driver.AddCommand("editing", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        GameController* game = FindComponent<GameController>(d.scene());
        if (game == nullptr || game->levelController == nullptr) return "editing: the scene has no game";
        if (args[0] != "on" && args[0] != "off") return "editing: on or off, not '" + args[0] + "'";
        game->SetEditMode(args[0] == "on");
        if (game->InEditMode()) {
            game->levelController->ClearAllBlock();
            game->levelController->editor.SpawnRootBlock();
        }
        return {};
    });
    driver.AddDumpKey("challenge", [](Scene& scene) -> nlohmann::json {
        const ChallengeController* challenge = FindComponent<ChallengeController>(scene);
        if (challenge == nullptr) return nullptr;
        nlohmann::json j;
        j["stages"] = challenge->stages().size();
        const GameController* game = FindComponent<GameController>(scene);
        j["claimed"] = game != nullptr ? nlohmann::json(game->claimedChallenges()) : nlohmann::json::array();
        const LevelController* level = challenge->levelController;
        if (!challenge->InStage() || level == nullptr) {
            j["stage"] = nullptr;
            return j;
        }
        j["stage"] = challenge->stageIndex() + 1;
        j["wrongMoves"] = level->challengeBoard.WrongMoves();
        nlohmann::json cubes = nlohmann::json::array();
        for (size_t cell = 0; cell < level->blocks.size(); ++cell)
            if (const int arrow = challenge->ArrowAt(static_cast<int>(cell)))
                cubes.push_back({{"cell", cell}, {"arrow", ArrowName(arrow)}});
        j["cubesLeft"] = cubes.size();
        j["cubes"] = std::move(cubes);
        j["lost"] = challenge->lost();
        j["won"] = challenge->won();
        return j;
    });
}

}  // namespace mw
