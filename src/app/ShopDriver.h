// The dump key of the skin shop, `shop`: whether it is shown, the coins, the skins owned (in unlock
// order), the skin in use, the colour chosen per skin, the price and the advertisement's coins, the
// buy state, the lottery (running, the skin highlighted, its ticks) and which entries are locked.
// Its buttons are pressed with `button OnButtonUnlock`, `button OnButtonAds`, `button HideFx`, an
// entry with `button SKIN k` and a swatch with `button COLOR i`; the skin buttons of the home and
// play screens with `button OnButtonSkin`.
#pragma once

#include <nlohmann/json.hpp>

namespace mw {

class Driver;
class Scene;

void AddShopCommands(Driver& driver);
nlohmann::json DumpShop(Scene& scene);

}  // namespace mw
