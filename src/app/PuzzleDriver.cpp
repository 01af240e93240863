#include "app/PuzzleDriver.h"

#include "app/Driver.h"
#include "app/FindComponent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "progress/Data.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "progress/PuzzlePicture.h"

namespace mw {

namespace {

// Shared by the collection and the fragment popup, so a picture has the same fields in both places
// and a script can compare them directly.
nlohmann::json PictureState(const PuzzlePicture& picture) {
    return {{"puzzle", picture.puzzleId}, {"picture", picture.picId}, {"covers", picture.CoversShown()}};
}

}  // namespace

void AddPuzzleCommands(Driver& driver) {
    driver.AddDumpKey("puzzles", [](Scene& scene) -> nlohmann::json {
        const Data* data = ContextOf(scene).data.get();
        const GameController* game = FindComponent<GameController>(scene);
        if (data == nullptr || game == nullptr) return nullptr;
        nlohmann::json j;
        nlohmann::json collected = nlohmann::json::array(), filled = nlohmann::json::array();
        for (size_t p = 0; p < data->puzzleDatas.size(); ++p) {
            const PuzzleData& puzzle = data->puzzleDatas[p];
            nlohmann::json ids = nlohmann::json::array();
            for (int q = 0; q < PuzzleData::kPictures; ++q)
                for (const int f : *puzzle.FragmentList(q)) ids.push_back(static_cast<int>(p) * 100 + q * 10 + f);
            collected.push_back(std::move(ids));
            filled.push_back(puzzle.IsFilled());
        }
        j["collected"] = std::move(collected);
        j["filled"] = std::move(filled);
        j["won"] = game->wonFragment();
        if (const PopupPuzzle* collection = game->screens().popups().puzzles) {
            nlohmann::json pictures = nlohmann::json::array();
            for (const PuzzlePicture* picture : collection->pictures)
                if (picture != nullptr) pictures.push_back(PictureState(*picture));
            nlohmann::json progress = nlohmann::json::array();
            for (size_t p = 0; p < collection->progressLabels.size(); ++p)
                progress.push_back(collection->progressLabels[p] != nullptr ? collection->progressLabels[p]->text : "");
            nlohmann::json owned = nlohmann::json::array();
            for (const SceneObject* mark : collection->skinOwned) owned.push_back(mark != nullptr && mark->activeSelf());
            j["collection"] = {{"shown", collection->gameObject()->activeSelf()},
                               {"sliding", collection->sliding()},
                               {"viewHeight", collection->scrollView != nullptr ? collection->scrollView->sizeDelta().y : 0.0f},
                               {"progress", std::move(progress)},
                               {"skinOwned", std::move(owned)},
                               {"pictures", std::move(pictures)}};
        }
        if (const PopupPuzzleFragment* popup = game->screens().popups().fragment) {
            nlohmann::json f = {{"shown", popup->gameObject()->activeSelf()},
                                {"id", popup->fragmentId()},
                                {"continue", popup->btnContinue != nullptr && popup->btnContinue->activeInHierarchy()},
                                {"lifting", popup->lifting()},
                                {"lift", popup->liftProgress()},
                                {"skinUnlocked", popup->skinUnlocked != nullptr && popup->skinUnlocked->activeSelf()}};
            if (popup->picture != nullptr) {
                f["picture"] = PictureState(*popup->picture);
                f["sprite"] = popup->picture->image != nullptr ? popup->picture->image->sprite : "";
                f["scale"] = popup->picture->transform()->localScale().x;
            }
            j["fragment"] = std::move(f);
        }
        return j;
    });
}

}  // namespace mw
