// The skin shop and the skins in the real game, drawn offscreen: owned and locked entries, the
// lottery's highlight, the swatch row in the skin's colours, and a board in any skin still costing
// the cube calls it always did. The pictures go to <build>/render-pictures/ for a person.
#include "PlaySceneDraw.h"

#include "platform/prefs/PrefIntArray.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "progress/ColorPick.h"
#include "progress/CubeSkinItem.h"
#include "progress/Data.h"
#include "progress/PopupCubeSkin.h"

#include <string>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

class ShopRenderTest : public PlaySceneDrawTest {
protected:
    static std::unique_ptr<PlaySession> Player(const SceneDataFolder& data, int coins, std::vector<std::int32_t> owned,
                                               int selected, int colour) {
        return std::make_unique<PlaySession>(data.path(), [=](PrefStore& prefs) {
            prefs.SetInt("CurrentLevel", 12);
            prefs.SetInt("Tutorial", 1);
            prefs.SetInt("RemoveAds", 1);
            prefs.SetInt("Coin", coins);
            prefs.SetInt("SelectedSkin", selected);
            PrefIntArray::SetIntArray(prefs, "UnlockedSkins", owned);
            std::vector<std::int32_t> colours(14, 0);
            colours[static_cast<size_t>(selected)] = colour;
            PrefIntArray::SetIntArray(prefs, "CustomColorIds", colours);
        });
    }
    // The mean colour over the middle half of a user-interface element.
    static glm::vec3 MeanOver(PlaySession& s, const ImageRgba& img, SceneObject* element) {
        glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
        for (const glm::vec3& c : element->GetComponent<RectTransform>()->GetWorldCorners()) {
            const glm::vec2 p = glm::vec2(MainCamera(s).WorldToScreenPoint(c));
            r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
        }
        const glm::vec2 c{(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f}, h{(r.z - r.x) * 0.25f, (r.w - r.y) * 0.25f};
        glm::vec3 sum{0};
        int n = 0;
        for (float y = c.y - h.y; y <= c.y + h.y; y += 1)
            for (float x = c.x - h.x; x <= c.x + h.x; x += 1, ++n) sum += At(img, x, y);
        return n > 0 ? sum / static_cast<float>(n) : sum;
    }
    // The mean colour of a small patch inside an element's top left corner, beside what it holds.
    static glm::vec3 CornerOf(PlaySession& s, const ImageRgba& img, SceneObject* element) {
        glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
        for (const glm::vec3& c : element->GetComponent<RectTransform>()->GetWorldCorners()) {
            const glm::vec2 p = glm::vec2(MainCamera(s).WorldToScreenPoint(c));
            r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
        }
        const glm::vec2 size{r.z - r.x, r.w - r.y};
        glm::vec3 sum{0};
        int n = 0;
        for (float y = r.w - size.y * 0.16f; y <= r.w - size.y * 0.08f; y += 1)
            for (float x = r.x + size.x * 0.08f; x <= r.x + size.x * 0.16f; x += 1, ++n) sum += At(img, x, y);
        return n > 0 ? sum / static_cast<float>(n) : sum;
    }
    static SceneObject* EntryOf(int id) {
        return PopupCubeSkin::Instance->content->GetChild(id)->gameObject();
    }
};

TEST_F(ShopRenderTest, OwnedAndLockedEntriesTheLotteryAndTheSwatches) {
    SceneDataFolder data;
    auto s = Player(data, 100000, {0, 5}, 5, 1);
    ASSERT_TRUE(s->WaitForPlay());
    ASSERT_EQ(s->Do("button OnButtonSkin"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    const ImageRgba shop = Draw(*s, "skin_shop.png");
    // A locked entry lies under its dark lock; an owned one shows its cube on a light tile (the
    // tile is measured beside the cube, whose skins are coloured: the classic one a deep yellow).
    const float owned = glm::length(CornerOf(*s, shop, EntryOf(0)));
    const float locked = glm::length(CornerOf(*s, shop, EntryOf(4)));
    EXPECT_GT(owned, locked + 0.2f) << owned << " vs " << locked;
    // The swatches wear skin 5's colours.
    const Data& d = *Data::Instance;
    for (ColorPick* pick : PopupCubeSkin::Instance->colorPicks) {
        const glm::vec3 want(d.skinColorCollections[5].colors[static_cast<size_t>(pick->id)]);
        EXPECT_LT(Distance(MeanOver(*s, shop, pick->colorImg->gameObject()), want), 0.08f) << "swatch " << pick->id;
    }

    ASSERT_EQ(s->Do("button OnButtonUnlock"), "");
    ASSERT_EQ(s->Do("frames 2"), "");
    const int lit = s->Dump()["shop"]["unlockingId"];
    ASSERT_GE(lit, 0);
    const ImageRgba lottery = Draw(*s, "skin_shop_lottery.png");
    const glm::vec3 before = MeanOver(*s, shop, EntryOf(lit)), during = MeanOver(*s, lottery, EntryOf(lit));
    // The gold flash: warmer (more red than blue) than the plain locked entry.
    EXPECT_GT(during.r - during.b, before.r - before.b + 0.1f);
}

TEST_F(ShopRenderTest, ABoardInAnySkinCostsTheSameCubeCalls) {
    int plainCalls = -1;
    for (const int skin : {0, 9, 13}) {
        SCOPED_TRACE(skin);
        SceneDataFolder data;
        auto s = Player(data, 0, {0, 9, 13}, skin, 4);  // colour 4: a random one of four per cube
        ASSERT_TRUE(s->WaitForPlay());
        Draw(*s, "skin_board_" + std::to_string(skin) + ".png");
        const int calls = gl().stats().meshDrawCalls;
        EXPECT_LE(calls, 4);
        if (plainCalls < 0) plainCalls = calls;
        EXPECT_EQ(calls, plainCalls);
    }
}

}  // namespace
}  // namespace mw::testing
