// The skin shop in the real scene, through the driver as a script drives it: the price and the
// advertisement's coins, the lottery and what it pays, the entries and swatches, closing, and the
// player's coins and skins after a relaunch.
#include "PlaySceneFixture.h"

#include "platform/prefs/PrefIntArray.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PopupCubeSkin.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace mw {
namespace {

using test::PlaySession;
using test::SceneDataFolder;

// A returning player on level 4 with `coins` and the skins `owned` (none stored: the scene's {0}).
std::function<void(PrefStore&)> Player(int coins, std::vector<std::int32_t> owned = {0}, int selected = 0) {
    // Everything is captured by value because the returned function runs after this call has
    // ended. An empty `owned` is still written, and the tests that pass {} expect it to count as
    // no skins at all (price 100), not as skin 0 alone (price 300).
    return [coins, owned, selected](PrefStore& store) {
        store.SetInt("Tutorial", 1);
        store.SetInt("CurrentLevel", 4);
        store.SetInt("Coin", coins);
        store.SetInt("SelectedSkin", selected);
        PrefIntArray::SetIntArray(store, "UnlockedSkins", owned);
    };
}

// The shop opened from the play screen's skin button, slid in.
void OpenFromPlay(PlaySession& s) {
    // An ASSERT returns from the function it stands in, so this helper has to stay void. Waiting
    // for play first makes the skin button of the play screen the one that gets pressed.
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("button OnButtonSkin"), "");
    ASSERT_EQ(s.Do("frames 20"), "");
    ASSERT_TRUE(s.Dump()["shop"]["shown"].get<bool>());
}

// Each call takes a fresh dump and returns a copy. A result kept in a variable shows the shop as
// it was then, so call again after any step that changes it.
nlohmann::json Shop(const PlaySession& s) { return s.Dump()["shop"]; }

TEST(SkinShop, PriceAndRewardFollowTheSkinsOwned) {
    struct Case {
        std::vector<std::int32_t> owned;
        int price;
        const char* priceText;
        const char* rewardText;
    };
    const Case cases[] = {
        {{}, 100, "100", "+150"},
        {{0}, 300, "300", "+175"},
        {{0, 1}, 700, "700", "+250"},
        {{0, 1, 2, 3, 4}, 4200, "4200", "+775"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 114600, "114.6K", "+3175"},
        // The puzzle collection's skins are not the shop's: they leave the price where it was.
        {{0, 12, 13}, 300, "300", "+175"},
        {{0, 1, 13}, 700, "700", "+250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        SceneDataFolder data;
        PlaySession s(data.path(), Player(0, c.owned));
        OpenFromPlay(s);
        const nlohmann::json shop = Shop(s);
        EXPECT_EQ(shop["price"], c.price);
        EXPECT_EQ(shop["priceText"], c.priceText);
        EXPECT_EQ(shop["rewardText"], c.rewardText);
        EXPECT_FALSE(shop["canBuy"].get<bool>());
    }
}

TEST(SkinShop, FirstUnlockGrantsTheFirstSkinAndExactCoinsLeaveNothing) {
    SceneDataFolder data;
    // The 100 coins equal the price for an empty collection, so the check has to accept equality
    // and 100 - 100 leaves 0.
    PlaySession s(data.path(), Player(100, {}));
    OpenFromPlay(s);
    ASSERT_EQ(Shop(s)["price"], 100);
    ASSERT_TRUE(Shop(s)["canBuy"].get<bool>());
    ASSERT_EQ(s.Do("button OnButtonUnlock"), "");
    ASSERT_EQ(s.Do("wait 1.2"), "");
    const nlohmann::json shop = Shop(s);
    // The first unlock is not drawn: it grants skin 3 when the player does not own it yet.
    EXPECT_EQ(shop["owned"], std::vector<int>{3});
    EXPECT_EQ(shop["selected"], 3) << "put to use at once";
    EXPECT_EQ(shop["coin"], 0);
    EXPECT_EQ(shop["price"], 300) << "the next price follows the count";
    // The id of the won skin stays readable after the lottery has ended; only the `unlocking` flag
    // goes back to false.
    EXPECT_EQ(shop["unlockingId"], 3);
    EXPECT_FALSE(shop["unlocking"].get<bool>());
    EXPECT_EQ(s.store->GetInt("FirstUnlockSkin", 0), 1);
    // Read from the store, not the dump, to prove the value was saved. The fallback of -1 tells a
    // missing key from a stored 0.
    EXPECT_EQ(s.store->GetInt("Coin", -1), 0);
    EXPECT_EQ(s.store->GetInt("SelectedSkin", -1), 3);
}

TEST(SkinShop, WithTheFirstSkinOwnedTheFirstUnlockDrawsAtRandom) {
    std::set<int> won;
    for (int seedRun = 0; seedRun < 3; ++seedRun) {
        SceneDataFolder data;
        // Skin 3 is already owned, so the fixed first grant has nothing to give and the unlock
        // must fall back to the draw.
        PlaySession s(data.path(), Player(100000, {0, 3}));
        // Seeds 100, 101 and 102 are set before the unlock, so the runs differ from each other but
        // repeat from one test run to the next.
        s.scene.random().Seed(100 + static_cast<std::uint64_t>(seedRun));
        OpenFromPlay(s);
        ASSERT_EQ(s.Do("button OnButtonUnlock"), "");
        ASSERT_EQ(s.Do("wait 1.2"), "");
        // A won skin is appended to the list, so with {0, 3} owned at the start index 2 is the new
        // one.
        const std::vector<int> owned = Shop(s)["owned"].get<std::vector<int>>();
        ASSERT_EQ(owned.size(), 3u);
        EXPECT_NE(owned[2], 3);
        EXPECT_NE(owned[2], 0);
        EXPECT_LT(owned[2], 12) << "puzzle skins are never sold";
        won.insert(owned[2]);
        EXPECT_EQ(s.store->GetInt("FirstUnlockSkin", 0), 1) << "set all the same";
    }
    EXPECT_GT(won.size(), 1u) << "a draw, not a fixed skin";
}

TEST(SkinShop, TicksFollowTheLockedSkinsLeft) {
    struct Case {
        std::vector<std::int32_t> owned;
        int ticks;
    };
    // The shop sells ids 0 to 11, so nine owned leave three locked. The count stops growing at the
    // top: ten and eleven locked skins both give 4 ticks.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 1},           // three left
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},    // one left
        {{0, 1}, 4},                                 // ten left
        {{0}, 4},                                    // eleven left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.size());
        SceneDataFolder data;
        // The coins must cover the dearest row, 114600 with eleven skins owned.
        PlaySession s(data.path(), Player(1000000, c.owned));
        OpenFromPlay(s);
        ASSERT_EQ(s.Do("button OnButtonUnlock"), "");
        // The highlight stands on locked skins while the lottery runs.
        std::set<int> highlighted;
        // One frame per pass checks the highlight on every frame of the lottery. The limit of 60
        // turns a lottery that never ends into a failed expectation below instead of an endless
        // loop.
        for (int f = 0; f < 60 && Shop(s)["unlocking"].get<bool>(); ++f) {
            const int id = Shop(s)["unlockingId"];
            const std::vector<int> locked = Shop(s)["locked"];
            EXPECT_NE(std::find(locked.begin(), locked.end(), id), locked.end()) << id << " is not locked";
            highlighted.insert(id);
            ASSERT_EQ(s.Do("frames 1"), "");
        }
        EXPECT_FALSE(Shop(s)["unlocking"].get<bool>());
        EXPECT_EQ(Shop(s)["ticks"], c.ticks);
        EXPECT_EQ(Shop(s)["owned"].size(), c.owned.size() + 1);
        // Without ticks the lottery is over by the time the press returns, so the loop body never
        // ran and nothing was highlighted.
        if (c.ticks == 0) {
            EXPECT_TRUE(highlighted.empty());
        }
    }
}

TEST(SkinShop, TooFewCoinsPayNothingAndShowTheCannotBuyState) {
    SceneDataFolder data;
    // One coin short of the 300 asked with one skin owned.
    PlaySession s(data.path(), Player(299));
    OpenFromPlay(s);
    const PopupCubeSkin& shop = *PopupCubeSkin::Instance;
    EXPECT_EQ(shop.coinRequiredTxt->color, shop.txtColorStatus[0]);
    EXPECT_EQ(shop.btnImg->color, shop.btnStatus[0].color);
    EXPECT_EQ(shop.coinImg->color, shop.coinStatus[0].color);
    // The driver can still press the button, so it is the handler that has to refuse.
    ASSERT_EQ(s.Do("button OnButtonUnlock"), "");
    ASSERT_EQ(s.Do("wait 1.2"), "");
    EXPECT_EQ(Shop(s)["coin"], 299);
    EXPECT_EQ(Shop(s)["owned"], std::vector<int>{0});
    EXPECT_FALSE(Shop(s)["unlocking"].get<bool>());
    // No lottery has started in this session, so the id still has its initial -1.
    EXPECT_EQ(Shop(s)["unlockingId"], -1);
}

TEST(SkinShop, WithEveryShopSkinOwnedTheUnlockIsOff) {
    SceneDataFolder data;
    PlaySession s(data.path(), Player(10000000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    OpenFromPlay(s);
    EXPECT_FALSE(Shop(s)["unlockEnabled"].get<bool>());
    // With ten million coins the refusal cannot come from the price, only from there being nothing
    // left to sell.
    EXPECT_FALSE(Shop(s)["canBuy"].get<bool>()) << "shown as the cannot-buy state";
    // The direct call goes past the disabled button and checks the handler's own guard.
    PopupCubeSkin::Instance->OnButtonUnlock();  // even when called from elsewhere
    ASSERT_EQ(s.Do("wait 1"), "");
    EXPECT_EQ(Shop(s)["coin"], 10000000);
    EXPECT_EQ(Shop(s)["owned"].size(), 12u);
}

// Twelve entries owned, but one of them a puzzle skin: the last shop skin is still for sale.
TEST(SkinShop, WithPuzzleSkinsOwnedTheUnlockStaysOnWhileAShopSkinIsLocked) {
    SceneDataFolder data;
    PlaySession s(data.path(), Player(200000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
    OpenFromPlay(s);
    EXPECT_TRUE(Shop(s)["unlockEnabled"].get<bool>());
    EXPECT_EQ(Shop(s)["price"], 114600) << "eleven shop skins owned";
    ASSERT_EQ(s.Do("button OnButtonUnlock"), "");
    ASSERT_EQ(s.Do("wait 1.2"), "");
    EXPECT_EQ(Shop(s)["coin"], 200000 - 114600);
    EXPECT_EQ(Shop(s)["selected"], 11);
    EXPECT_FALSE(Shop(s)["unlockEnabled"].get<bool>()) << "now every shop skin is owned";
}

// A key that cannot be pressed is grey all over: its lower edge follows its face.
TEST(SkinShop, TheUnlockKeysEdgeFollowsItsState) {
    for (const int coins : {0, 100000}) {
        SCOPED_TRACE(coins);
        SceneDataFolder data;
        PlaySession s(data.path(), Player(coins));
        OpenFromPlay(s);
        const PopupCubeSkin& shop = *PopupCubeSkin::Instance;
        ASSERT_NE(shop.btnLip, nullptr);
        const glm::vec4 face = shop.btnStatus[coins > 0 ? 1 : 0].color;
        EXPECT_EQ(shop.btnImg->color, face);
        EXPECT_EQ(shop.btnLip->color, glm::vec4(glm::vec3(face) * PopupCubeSkin::kLipShade, face.a));
    }
}

TEST(SkinShop, LockedEntryAndEntryInUseDoNothingAnOwnedOneIsPutToUse) {
    SceneDataFolder data;
    PlaySession s(data.path(), Player(0, {0, 5}, 0));
    OpenFromPlay(s);
    ASSERT_EQ(s.Do("button SKIN 4"), "");  // locked
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(Shop(s)["selected"], 0);
    // Skin 0 stays selected in the running shop, so a needless write would be invisible in the
    // dump. With the key removed, any write brings it back.
    s.store->DeleteKey("SelectedSkin");
    ASSERT_EQ(s.Do("button SKIN 0"), "");  // in use
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_FALSE(s.store->HasKey("SelectedSkin")) << "nothing was written";
    ASSERT_EQ(s.Do("button SKIN 5"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(Shop(s)["selected"], 5);
    EXPECT_EQ(s.store->GetInt("SelectedSkin", -1), 5);
}

TEST(SkinShop, SwatchesOnlyForColourableSkinsAndAPickColoursTheSkin) {
    SceneDataFolder data;
    PlaySession s(data.path(), Player(0, {0, 12}, 0));
    OpenFromPlay(s);
    EXPECT_TRUE(Shop(s)["swatches"].get<bool>());
    ASSERT_EQ(s.Do("button COLOR 2"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    const std::vector<int> colours = Shop(s)["colours"];
    // Fatal, so that the index below is not read from an empty list.
    ASSERT_GT(colours.size(), 0u);
    // Colours are kept per skin and indexed by skin id; the pick went to skin 0 because that one
    // was in use.
    EXPECT_EQ(colours[0], 2);
    ASSERT_EQ(s.Do("button SKIN 12"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(Shop(s)["selected"], 12);
    EXPECT_FALSE(Shop(s)["swatches"].get<bool>()) << "a puzzle skin is always white";
    EXPECT_NE(s.Do("button COLOR 1"), "") << "the hidden swatch cannot be pressed";
}

TEST(SkinShop, TheLotteryRunsOnceAndTheShopStaysUntilItEnds) {
    // Opened from the home screen: it closes back to it.
    SceneDataFolder data;
    PlaySession h(data.path(), Player(1000, {0}));
    // The loop also ends after 120 frames, so the next line checks that the button really
    // appeared.
    for (int f = 0; f < 120 && !PlaySession::HomePlayShown(h.Dump()); ++f) h.Do("frames 1");
    ASSERT_TRUE(PlaySession::HomePlayShown(h.Dump()));
    ASSERT_EQ(h.Do("button OnButtonSkin"), "");
    ASSERT_EQ(h.Do("frames 20"), "");
    ASSERT_TRUE(Shop(h)["shown"].get<bool>());
    ASSERT_EQ(h.Do("button OnButtonUnlock"), "");
    ASSERT_EQ(h.Do("frames 3"), "");
    // The presses below prove something only while the lottery is still running, hence this fatal
    // check.
    ASSERT_TRUE(Shop(h)["unlocking"].get<bool>());
    ASSERT_EQ(h.Do("button OnButtonUnlock"), "");  // a second press during the lottery
    ASSERT_EQ(h.Do("button HideFx"), "");          // the close button
    ASSERT_EQ(h.Do("key escape"), "");             // and the back key
    ASSERT_EQ(h.Do("frames 20"), "");
    EXPECT_TRUE(Shop(h)["shown"].get<bool>()) << "no close while the lottery runs";
    ASSERT_EQ(h.Do("wait 1"), "");
    EXPECT_EQ(Shop(h)["owned"].size(), 2u) << "one skin won";
    // One payment at the one-skin price: 1000 - 300 = 700.
    EXPECT_EQ(Shop(h)["coin"], 700) << "paid once";
    // The open shop keeps a hold on the level; it must be gone again after closing, or play could
    // not resume.
    EXPECT_TRUE(h.Dump()["level"]["holds"].dump().find("shop") != std::string::npos);
    ASSERT_EQ(h.Do("key escape"), "") << "the back key closes it once the lottery is over";
    ASSERT_EQ(h.Do("frames 30"), "");
    EXPECT_FALSE(Shop(h)["shown"].get<bool>());
    EXPECT_TRUE(PlaySession::HomeShown(h.Dump())) << "back to the home screen it was opened from";
    EXPECT_EQ(h.Dump()["level"]["holds"].dump().find("shop"), std::string::npos);
}

TEST(SkinShop, OpenedFromPlayItClosesBackToPlay) {
    SceneDataFolder data;
    PlaySession s(data.path(), Player(0));
    OpenFromPlay(s);
    EXPECT_FALSE(s.Started()) << "play is held under the shop";
    ASSERT_EQ(s.Do("key escape"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_FALSE(Shop(s)["shown"].get<bool>());
    EXPECT_FALSE(PlaySession::HomeShown(s.Dump()));
    EXPECT_TRUE(s.Started());
}

TEST(SkinShop, TheAdvertisementPaysTheCoinsItShows) {
    SceneDataFolder data;
    PlaySession s(data.path(), Player(10, {0, 1}));
    OpenFromPlay(s);
    ASSERT_EQ(Shop(s)["rewardText"], "+250");
    const int hints = s.Counters()["CountHint"];
    ASSERT_EQ(s.Do("wait 2"), "") << "the rewarded ad loads";
    ASSERT_EQ(s.Do("button OnButtonAds"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    ASSERT_EQ(s.Dump()["ads"]["showing"], "rewarded");
    // The ad's close button can be pressed only after a countdown, and the next line requires that
    // press to succeed.
    ASSERT_EQ(s.Do("wait 5.5"), "");
    ASSERT_EQ(s.Do("button OnButtonCloseAd"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    // The 10 coins at the start plus the 250 shown on the button.
    EXPECT_EQ(Shop(s)["coin"], 260);
    EXPECT_EQ(s.store->GetInt("Coin", -1), 260);
    EXPECT_EQ(s.Counters()["CountHint"], hints) << "not a hint refill";
    EXPECT_TRUE(Shop(s)["shown"].get<bool>());
}

TEST(SkinShop, CoinsSkinsSelectionAndColoursSurviveARelaunch) {
    SceneDataFolder data;
    {
        // The inner scope ends this session before the next one opens the same data folder.
        PlaySession s(data.path(), Player(5000, {0}));
        OpenFromPlay(s);
        ASSERT_EQ(s.Do("button OnButtonUnlock"), "");
        ASSERT_EQ(s.Do("wait 1.2"), "");
        // Skin 3 was put to use by the unlock, so this colour belongs to skin 3, not to skin 0.
        ASSERT_EQ(s.Do("button COLOR 1"), "");
        ASSERT_EQ(s.Do("frames 2"), "");
        ASSERT_EQ(Shop(s)["selected"], 3);
    }
    // No prefs function is passed, because it would overwrite the values the first session saved.
    PlaySession again(data.path());
    again.Do("frames 2");
    const nlohmann::json shop = Shop(again);
    // 5000 less the 300 paid for the one unlock.
    EXPECT_EQ(shop["coin"], 4700);
    // The outer parentheses keep the comma in {0, 3} from splitting the macro's arguments.
    EXPECT_EQ(shop["owned"], (std::vector<int>{0, 3}));
    EXPECT_EQ(shop["selected"], 3);
    EXPECT_EQ(shop["colours"].at(3), 1);
}

}  // namespace
}  // namespace mw
