// The skins the player owns, selects and colours, and the feature buttons of the play screen.
#include "PlayFixture.h"

#include "platform/prefs/PrefIntArray.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponents.h"
#include "platform/tween/Tween.h"
#include "board/CubeSkins.h"
#include "progress/Data.h"
#include "progress/SkinCatalogue.h"
#include "screens/AttentionWobble.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using test::PlayLoopTest;

// The body colour of every board cube that shows an item.
std::vector<glm::vec4> BoardColours(test::PlayScene& play) {
    // The colours come out grouped by value, not by cell. The callers compare them with one colour
    // or a set of colours, so the order does not matter to them.
    std::vector<glm::vec4> out;
    for (const auto& [value, cubes] : play.BoardByValue())
        for (Block* b : cubes)
            out.push_back(b->gameObject()->GetComponentInChildren<MeshRenderer>(true)->materials()[Mesh::kBodySlot]->color());
    return out;
}

// Copies the stored 32-bit integers into a vector of int, so that it compares directly with the
// controller's own lists.
std::vector<int> Stored(const PrefStore& store, const char* key) {
    const std::vector<std::int32_t> v = PrefIntArray::GetIntArray(store, key);
    return {v.begin(), v.end()};
}

// Gives the skin tests a known palette and a small board, so that a colour id can be checked
// against an exact colour.
struct SkinState : PlayLoopTest {
    const glm::vec4 kRed{0.9f, 0.2f, 0.2f, 1}, kGreen{0.2f, 0.8f, 0.3f, 1}, kBlue{0.2f, 0.3f, 0.9f, 1},
        kPlum{0.6f, 0.3f, 0.6f, 1};
    void SetUp() override {
        PlayLoopTest::SetUp();
        // Skin 3 offers four colours; the board is two triples.
        Data::Instance->skinColorCollections.resize(12);
        // The position in this list is the colour id: ChangeColor(0) gives red and ChangeColor(2)
        // gives blue. The last valid position is 3.
        Data::Instance->skinColorCollections[3].colors = {kRed, kGreen, kBlue, kPlum};
        // The sizes multiply to six cells, one for each value in the list.
        play.Board(3, 2, 1, {1, 1, 1, 2, 2, 2});
    }
};

TEST_F(SkinState, UnlockKeepsRepeatsAsTheyCome) {
    static_cast<SkinWallet&>(game()).UnlockSkin(5);
    static_cast<SkinWallet&>(game()).UnlockSkin(5);
    EXPECT_EQ(game().skins().owned(), (std::vector<int>{0, 5, 5}));
    EXPECT_EQ(Stored(*play.store, "UnlockedSkins"), (std::vector<int>{0, 5, 5}));
}

TEST_F(SkinState, ChangeColorRecoloursTheBoardAndStoresTheList) {
    static_cast<SkinWallet&>(game()).ChangeSkin(3);
    static_cast<SkinWallet&>(game()).ChangeColor(2);
    EXPECT_EQ(game().skins().colours().at(3), 2);
    ASSERT_EQ(game().skins().colours().size(), 14u) << "an entry for every skin";
    EXPECT_EQ(Stored(*play.store, "CustomColorIds"), game().skins().colours());
    const std::vector<glm::vec4> colours = BoardColours(play);
    ASSERT_EQ(colours.size(), 6u);
    for (const glm::vec4& c : colours) EXPECT_EQ(c, kBlue);
}

TEST_F(SkinState, ChangeSkinAloneLeavesTheBoardsColours) {
    static_cast<SkinWallet&>(game()).ChangeSkin(3);
    static_cast<SkinWallet&>(game()).ChangeColor(0);
    static_cast<SkinWallet&>(game()).ChangeSkin(5);
    EXPECT_EQ(game().skins().selected(), 5);
    EXPECT_EQ(play.store->GetInt("SelectedSkin", -1), 5);
    for (const glm::vec4& c : BoardColours(play)) EXPECT_EQ(c, kRed);
}

TEST_F(SkinState, ColourFourAndUpPicksAmongTheFirstFourPerCube) {
    static_cast<SkinWallet&>(game()).ChangeSkin(3);
    static_cast<SkinWallet&>(game()).ChangeColor(4);
    for (const glm::vec4& c : BoardColours(play))
        EXPECT_TRUE(c == kRed || c == kGreen || c == kBlue || c == kPlum);
}

TEST_F(PlayLoopTest, FeatureUnlockHooks) {
    game().features().UseUnlockLevels({5, 9, 12, 9});
    game().features().CheckUnlock(7);
    EXPECT_FALSE(game().features().unlockPending()) << "a level that unlocks nothing changes nothing";
    EXPECT_EQ(game().features().newFeature(), 0);
    game().features().CheckUnlock(9);
    EXPECT_TRUE(game().features().unlockPending());
    EXPECT_EQ(game().features().newFeature(), 1) << "the first index of the level";
    game().features().UnlockNew();
    EXPECT_FALSE(game().features().unlockPending());
    EXPECT_EQ(game().features().newFeature(), 1);
}

TEST_F(PlayLoopTest, FeatureButtonPulsesAndSettles) {
    SceneObject* button = game().parts().featureButtons.at(0);
    ASSERT_NE(button, nullptr);
    game().features().ShowFx(0, true);
    play.Seconds(0.25f);  // ease-out: nearly there
    EXPECT_NEAR(button->transform()->localScale().x, 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(button->transform()->localScale().z, 1.0f);
    play.Seconds(0.25f);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
    game().features().ShowFx(2, true);  // no challenge button in this scene: nothing happens
    game().features().ShowFx(7, true);
}

TEST(NoAds, PurchaseAndStoredFlagHideTheBannerBackdropAndTheButton) {
    for (const bool stored : {false, true}) {
        test::SceneDataFolder data;
        test::PlayScene play(data.path());
        if (stored) play.store->SetInt("RemoveAds", 1);
        SceneObject* backdrop = play.scene.CreateObject("BannerBG");
        SceneObject* removeAds = play.scene.CreateObject("BtnAds");
        play.game().parts().bannerBackdrop = backdrop;
        play.game().parts().removeAdsButton = removeAds;
        play.Frames(1);
        EXPECT_EQ(backdrop->activeSelf(), !stored);
        EXPECT_EQ(removeAds->activeSelf(), !stored);
        play.game().features().RemoveAds();
        EXPECT_FALSE(backdrop->activeSelf());
        EXPECT_FALSE(removeAds->activeSelf());
    }
}

// The top bar's skin button through the driver: it rocks until pressed, then stands straight for
// the rest of the scene and, from the stored flag, on the next launch too.
TEST(SkinButton, PressStopsTheWobbleForGood) {
    test::SceneDataFolder data;
    {
        // Level 2, the first the button stands on.
        test::PlaySession s(data.path(), [](PrefStore& p) {
            p.SetInt("Tutorial", 1);
            p.SetInt("CurrentLevel", 2);
        });
        ASSERT_GE(s.LeaveHome(), 0);
        ASSERT_TRUE(s.WaitForPlay());
        SceneObject* button = GameController::Instance->parts().featureButtons.at(0);
        auto* wobble = button->GetComponent<AttentionWobble>();
        ASSERT_NE(wobble, nullptr);
        EXPECT_TRUE(wobble->enabled());
        float most = 0;
        for (int i = 0; i < 150; ++i) {
            ASSERT_EQ(s.Do("frames 1"), "");
            most = std::max(most, std::abs(button->transform()->localEulerAngles().z > 180.0f
                                               ? button->transform()->localEulerAngles().z - 360.0f
                                               : button->transform()->localEulerAngles().z));
        }
        EXPECT_GT(most, 3.0f) << "it rocks before the press";
        EXPECT_EQ(s.store->GetInt("FeatureBtn0", 0), 0);
        ASSERT_EQ(s.Do("button OnButtonSkin"), "");
        EXPECT_EQ(s.store->GetInt("FeatureBtn0", 0), 1);
        EXPECT_FALSE(wobble->enabled());
        for (int i = 0; i < 150; ++i) {
            ASSERT_EQ(s.Do("frames 1"), "");
            ASSERT_EQ(button->transform()->localEulerAngles(), glm::vec3(0.0f)) << "frame " << i;
        }
    }
    test::PlaySession again(data.path());
    again.Do("frames 2");
    EXPECT_FALSE(GameController::Instance->parts().featureButtons.at(0)->GetComponent<AttentionWobble>()->enabled());
}

TEST(SkinCatalogueTest, ShippedListAndBrokenLines) {
    test::SceneDataFolder data;
    test::PlayScene play(data.path());
    const Data& d = *Data::Instance;
    // A hard stop, because the lines below index the list directly.
    ASSERT_EQ(d.skinColorCollections.size(), static_cast<size_t>(kSkinCount));
    // The bound is inclusive. Four colours are the least a coloured skin may have, as colour ids
    // from 4 up pick among the first four.
    for (int k = 0; k <= kLastColouredSkin; ++k)
        EXPECT_GE(d.skinColorCollections[static_cast<size_t>(k)].colors.size(), 4u) << "skin " << k;
    EXPECT_TRUE(d.skinColorCollections[12].colors.empty());
    EXPECT_EQ(d.firstSkin, 3);

    struct Case {
        const char* text;
        bool ok;
    };
    // A skin line holds an id, a name and then any number of colours; skin 1 in the good text has
    // none and still passes.
    const Case cases[] = {
        {"# c\nfirstSkin,1\n0,a,ff0000,00ff00\n1,b\n", true},
        {"firstSkin,1\n1,a\n", false},           // ids must start at 0
        {"0,a,ff00\n", false},                      // a colour of four digits
        {"0,a,gg0000\n", false},                    // not hexadecimal
        {"firstSkin,5\n0,a\n", false},             // the first skin is not listed
        {"firstSkin,x\n0,a\n", false},
    };
    for (const Case& c : cases) {
        // Parse reports failure through its error text, and an empty one means success.
        const SkinCatalogue skins = SkinCatalogue::Parse(c.text);
        EXPECT_EQ(skins.error.empty(), c.ok) << c.text << ": " << skins.error;
    }
    const SkinCatalogue good = SkinCatalogue::Parse(cases[0].text);
    ASSERT_EQ(good.collections.size(), 2u);
    // 00ff00 becomes (0, 1, 0, 1): the text has three channels and the alpha is filled in as 1.
    EXPECT_EQ(good.collections[0].colors[1], glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(good.firstSkin, 1);
}

// The body material of a cube: its colour and the skin laid over it.
std::pair<glm::vec4, std::string> Dress(const Block* b) {
    // Colour and texture name are returned as a pair, so one comparison covers both and a failure
    // shows the two together.
    const Material& m = *b->gameObject()->GetComponentInChildren<MeshRenderer>(true)->materials()[Mesh::kBodySlot];
    return {m.color(), m.detailTexture};
}

// Cubes that come back after a relaunch wear the selected skin and colour: in the tray, and back on
// the board after an undo.
TEST(SkinAfterRelaunch, RestoredTrayCubesWearTheSelectedSkin) {
    test::SceneDataFolder data;
    {
        auto prepare = PrefStore::Open(data.path());
        prepare->SetInt("Tutorial", 1);
        prepare->SetInt("CurrentLevel", 2);
    }
    glm::vec4 colour{0};
    {
        test::PlayScene play(data.path());
        play.Frames(2);
        for (int i = 0; i < 600 && !play.level().started; ++i) play.Frames(1);
        static_cast<SkinWallet&>(play.game()).ChangeSkin(7);
        static_cast<SkinWallet&>(play.game()).ChangeColor(2);
        colour = Data::Instance->skinColorCollections[7].colors[2];
        auto byValue = play.BoardByValue();
        ASSERT_TRUE(play.game().flow().Select(byValue.begin()->second[0]));
        ASSERT_TRUE(play.game().flow().Select(std::next(byValue.begin())->second[0]));
        play.Seconds(1);
        play.level().SaveCurrentLevel();
    }
    test::PlayScene again(data.path());
    again.Frames(2);
    ASSERT_EQ(again.game().flow().tray().ListSelect().size(), 2u);
    for (const Block* b : again.game().flow().tray().ListSelect()) EXPECT_EQ(Dress(b), std::make_pair(colour, std::string("Skins/Skin7")));
    for (const auto& [value, cubes] : again.BoardByValue())
        for (const Block* b : cubes) EXPECT_EQ(Dress(b), std::make_pair(colour, std::string("Skins/Skin7")));
    const std::vector<Block*> restored = again.game().flow().tray().ListSelect();
    for (int i = 0; i < 600 && !again.level().started; ++i) again.Frames(1);
    again.game().OnButtonUndo();
    again.Seconds(1);
    ASSERT_EQ(again.game().flow().tray().ListSelect().size(), 1u);
    for (const Block* b : restored) {
        if (b->PositionSelect >= 0) continue;
        EXPECT_EQ(Dress(b), std::make_pair(colour, std::string("Skins/Skin7"))) << "back on the board";
    }
}

}  // namespace
}  // namespace mw
