#include "app/ShopDriver.h"

#include "app/Driver.h"
#include "app/FindComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "progress/ColorPick.h"
#include "progress/CubeSkinItem.h"
#include "progress/PopupCubeSkin.h"

namespace mw {

nlohmann::json DumpShop(Scene& scene) {
    const GameController* game = FindComponent<GameController>(scene);
    const PopupCubeSkin* shop = ContextOf(scene).shop.get();
    if (game == nullptr || shop == nullptr) return nullptr;
    nlohmann::json j;
    j["shown"] = shop->gameObject()->activeInHierarchy();
    j["coin"] = game->wallet().coins();
    j["owned"] = game->skins().owned();
    j["selected"] = game->skins().selected();
    j["colours"] = game->skins().colours();
    j["price"] = shop->coinRequired;
    j["priceText"] = shop->coinRequiredTxt != nullptr ? shop->coinRequiredTxt->text : std::string();
    j["reward"] = shop->coinAdd;
    j["rewardText"] = shop->coinRewardTxt != nullptr ? shop->coinRewardTxt->text : std::string();
    j["canBuy"] = shop->canBuy();
    const Button* unlock = shop->btnImg != nullptr ? shop->btnImg->gameObject()->GetComponent<Button>() : nullptr;
    j["unlockEnabled"] = unlock != nullptr && unlock->interactable;
    j["unlocking"] = shop->unlocking;
    j["unlockingId"] = shop->unlockingId;
    j["ticks"] = shop->lastTicks();
    j["scrolling"] = shop->scrolling();
    j["swatches"] = shop->colorOption != nullptr && shop->colorOption->activeInHierarchy();
    nlohmann::json locked = nlohmann::json::array();
    if (shop->content != nullptr)
        for (int i = 0; i < shop->content->childCount(); ++i)
            if (const auto* item = shop->content->GetChild(i)->gameObject()->GetComponent<CubeSkinItem>();
                item != nullptr && item->lockImg != nullptr && item->lockImg->activeSelf())
                locked.push_back(item->id);
    j["locked"] = std::move(locked);
    return j;
}

void AddShopCommands(Driver& driver) {
    driver.AddDumpKey("shop", [](Scene& scene) -> nlohmann::json { return DumpShop(scene); });
}

}  // namespace mw
