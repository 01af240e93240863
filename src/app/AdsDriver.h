// Driver commands and the dump key of the ads: `ads-fail-loads N` and `ads-fail-shows N` make the
// local network fail its next loads or displays; the dump key `ads` shows what is loaded, what is on
// screen, the banner, the interstitial pacing and the retry counters. Ads are named by their role
// (interstitial, rewarded, banner), never by their unit identifiers. The overlay's buttons are
// pressed with `button OnButtonCloseAd`, `button OnButtonSkipAd` and `button OnButtonClickAd`.
#pragma once

#include <nlohmann/json.hpp>

namespace mw {

class Driver;
class Scene;

void AddAdsCommands(Driver& driver);
// The `ads` dump of a scene; null when it has no ads gateway.
nlohmann::json DumpAds(Scene& scene);

}  // namespace mw
