// Skins on the draw list: each cube carries its own skin texture to the shader, and however many
// skins a board wears its cubes still cost the same calls.
#include "RenderFixture.h"

#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mw::testing {
namespace {

// Gives each cube of the board its own copies of the body and edge materials with skin `k` laid over.
void Dress(MeshRenderer* cube, int k) {
    const auto& mats = cube->materials();
    for (size_t s = 1; s < mats.size(); ++s) {
        mats[s]->detailTexture = "Skins/Skin" + std::to_string(k);
        mats[s]->MarkChanged();
    }
}

TEST(SkinsOnTheDrawList, EverySkinOnOneBoardCostsNoMoreCalls) {
    for (const int fading : {0, 4}) {
        RenderScene rs;
        rs.FillBoard(7, 4, 1, {"banana", "anchor", "balloon"});
        for (size_t i = 0; i < rs.cubes.size(); ++i) Dress(rs.cubes[i], static_cast<int>(i % 14));
        for (int i = 0; i < fading; ++i) RenderScene::MakeFading(rs.cubes[static_cast<size_t>(i)], 0.5f);
        NullRenderer renderer;
        renderer.Render(rs.scene, *rs.camera);
        EXPECT_EQ(renderer.stats().meshDrawCalls, fading ? 2 : 1) << fading << " fading";
        std::set<std::string> skins;
        for (const DrawInstance& d : renderer.drawList().instances())
            if (d.detail != nullptr) skins.insert(*d.detail);
        EXPECT_EQ(skins.size(), 14u) << "each cube brings its own skin";
    }
}

TEST(SkinsOnTheDrawList, ASkinLaidOverADrawnCubeIsSeenNextFrame) {
    RenderScene rs;
    rs.FillBoard(2, 1, 1, {"banana"});
    NullRenderer renderer;
    renderer.Render(rs.scene, *rs.camera);
    for (const DrawInstance& d : renderer.drawList().instances()) EXPECT_EQ(d.detail, nullptr);
    Dress(rs.cubes[1], 6);
    renderer.Render(rs.scene, *rs.camera);
    int dressed = 0;
    for (const DrawInstance& d : renderer.drawList().instances())
        if (d.detail != nullptr && *d.detail == "Skins/Skin6") ++dressed;
    EXPECT_EQ(dressed, 1);
}

}  // namespace
}  // namespace mw::testing
