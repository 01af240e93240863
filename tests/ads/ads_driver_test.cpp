// The ads share of the automation driver: the dump key names ads by role and follows a rewarded ad
// through its countdown; the overlay's buttons are pressed by handler name; failures on command.
#include "AdsFixture.h"

#include "app/AdsDriver.h"
#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "app/PlayDriver.h"
#include "platform/headless/HeadlessBackend.h"

#include <sstream>

namespace mw {
namespace {

class AdsDriverTest : public test::AdsTest {
protected:
    HeadlessBackend backend;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<Driver> driver;

    void SetUp() override {
        Build();
        loop = std::make_unique<FrameLoop>(*scene, backend);
        driver = std::make_unique<Driver>(*loop);
        AddStandardCommands(*driver);
        AddPlayCommands(*driver);
        AddAdsCommands(*driver);
    }
    std::string Script(const std::string& text) {
        std::istringstream in(text);
        return RunScript(*driver, in, "ads.script").error;
    }
};

TEST_F(AdsDriverTest, DumpFollowsARewardedAdAndTheButtonsCloseIt) {
    ASSERT_EQ(Script("wait 1\n"), "");
    nlohmann::json ads = driver->Dump()["ads"];
    EXPECT_EQ(ads["interstitial"]["ready"], true);
    EXPECT_EQ(ads["rewarded"]["ready"], true);
    EXPECT_EQ(ads["banner"], true);
    EXPECT_EQ(ads["showing"], "");
    EXPECT_EQ(ads["HaveShowInter"], true);
    EXPECT_EQ(ads["time_watchads"], 45);

    plugin().ShowRewardedVideo(VideoReward::UndoRefill);
    ads = driver->Dump()["ads"];
    EXPECT_EQ(ads["showing"], "rewarded");
    EXPECT_EQ(ads["che"], true);
    EXPECT_EQ(ads["video"], 2);
    EXPECT_NEAR(ads["countdown"].get<double>(), 2.0, 1e-9);
    // The close button comes with the reward; before it, only skipping is offered.
    EXPECT_NE(Script("button OnButtonCloseAd\n").find("OnButtonCloseAd"), std::string::npos);
    ASSERT_EQ(Script("button OnButtonSkipAd\nframes 2\n"), "");
    EXPECT_EQ(driver->Dump()["ads"]["showing"], "");
    ASSERT_EQ(Script("wait 1\n"), "");
    plugin().ShowRewardedVideo(VideoReward::UndoRefill);
    ASSERT_EQ(Script("wait 2.1\nbutton OnButtonCloseAd\nframes 2\n"), "");
    ads = driver->Dump()["ads"];
    EXPECT_EQ(ads["showing"], "");
    EXPECT_EQ(ads["che"], false);
    EXPECT_EQ(ads["video"], -1);
    EXPECT_EQ(ads["HaveShowInter"], false);

    // Nothing in the dump names a unit.
    const std::string text = ads.dump();
    for (const std::string& unit : {plugin().adUnitId, plugin().adUnitIdReward, plugin().bannerAdUnitId})
        EXPECT_EQ(text.find(unit), std::string::npos) << unit;
}

TEST_F(AdsDriverTest, FailureCommandsReachTheNetwork) {
    ASSERT_EQ(Script("wait 1\nads-fail-shows 1\n"), "");
    plugin().ShowRewardedVideo(VideoReward::HintRefill);
    ASSERT_EQ(Script("frames 1\n"), "");
    EXPECT_EQ(driver->Dump()["ads"]["showing"], "");
    EXPECT_EQ(driver->Dump()["ads"]["rewarded"]["loading"], true);

    ASSERT_EQ(Script("ads-fail-loads 3\nwait 1\n"), "");
    EXPECT_EQ(driver->Dump()["ads"]["retryAttemptReward"], 1);
    EXPECT_NE(Script("ads-fail-loads many\n").find("ads-fail-loads"), std::string::npos);
}

}  // namespace
}  // namespace mw
