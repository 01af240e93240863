// One scripted session on the real play scene with the local services writing their files, checked
// against every event the game sends: level 3 won, its coins paid under an interstitial that is
// clicked and closed over the level-complete card, level 4 lost and given up, and replayed.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/LocalAdNetwork.h"
#include "scene/ServicesScene.h"
#include "services/AnalyticsController.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <fstream>

namespace mw {
namespace {

using test::PlaySession;

std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

nlohmann::json Event(const std::string& name) { return {{"event", name}}; }

TEST(SessionEvents, WinLoseAndAnInterstitialClickSendExactlyTheTableEvents) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(3));
    // The events go to the data folder as in the program, not to the fixture's list; the logger has
    // not started yet, so the login event is written there too.
    ASSERT_NE(AnalyticsController::Instance, nullptr);
    AnalyticsController::Instance->service = std::make_unique<LocalAnalytics>(data.path());
    LocalAdNetwork* network = nullptr;
    for (const auto& object : s.scene.objects())
        if (auto* n = object->GetComponent<LocalAdNetwork>()) network = n;
    ASSERT_NE(network, nullptr);
    network->settings.fillRate = 1.0;
    ASSERT_TRUE(s.HasPlayLoop());
    ASSERT_TRUE(s.WaitForPlay());

    // Level 3 won; next pays its coins, and the first interstitial opportunity shows an ad over the
    // card.
    ASSERT_EQ(test::WinByTaps(s), "");
    ASSERT_EQ(s.Do("wait 2.5"), "");
    ASSERT_TRUE(s.PopupShown("PopupVictory"));
    ASSERT_EQ(s.Do("button OnButtonNext"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_TRUE(network->showingFullScreen()) << "the interstitial of level 3";
    EXPECT_EQ(s.Do("button OnButtonContinue"), "button: 'OnButtonContinue' is hidden")
        << "the card waits under the ad";
    ASSERT_EQ(s.Do("button OnButtonClickAd"), "");
    ASSERT_EQ(s.Do("wait 3.2"), "");
    ASSERT_EQ(s.Do("button OnButtonCloseAd"), "");
    ASSERT_EQ(s.Do("wait 1"), "");
    ASSERT_FALSE(network->showingFullScreen());
    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    ASSERT_EQ(s.Do("frames 40"), "");
    ASSERT_EQ(s.Dump()["level"]["number"], 4);
    ASSERT_TRUE(s.WaitForPlay());

    // Level 4 lost on a full tray and given up: it starts again.
    ASSERT_TRUE(test::FillTrayWithoutTriple(s));
    ASSERT_TRUE(s.PopupShown("PopupContinue"));
    ASSERT_EQ(s.Do("frames 20"), "");
    ASSERT_EQ(s.Do("button OnButtonCancel"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_TRUE(s.WaitForPlay());

    const std::vector<nlohmann::json> analytics = {
        Event(LocalAnalytics::kLoginEvent),
        Event("Start_level_3"),
        Event("Complete_Level_3"),
        Event("watch_ads_interstitial"),
        Event("Start_level_4"),
        Event("Fail_Level_4"),
        Event("Start_level_4"),
    };
    EXPECT_EQ(JsonLines(data.path() / LocalAnalytics::kFileName), analytics);

    // The one attribution report: the interstitial's click. Interstitials report no revenue of
    // their own, and no rewarded ad was watched.
    const ServicesSettings settings = ReadServicesSettings(test::ShippedContent());
    const nlohmann::json click = {{"ad_revenue",
                                   {{"source", LocalAttribution::kLocalMediationSource},
                                    {"revenue", settings.network.revenue},
                                    {"currency", "USD"},
                                    {"network", LocalAdNetwork::kNetworkName},
                                    {"unit", settings.adUnitId},
                                    {"placement", ""}}}};
    EXPECT_EQ(JsonLines(data.path() / LocalAttribution::kFileName), std::vector<nlohmann::json>{click});
}

}  // namespace
}  // namespace mw
