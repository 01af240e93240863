// The cube skins drawn by the GL renderer: the fourteen skins side by side (a contact sheet written
// to <build>/render-pictures/ for a person, untinted and in each skin's first colour), a check that
// no two skins look alike, and the shading that makes a cube's sides recede behind its front face.
#include "GlFixture.h"
#include "RenderFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mw::testing {
namespace {

constexpr int kSkins = 14;

std::filesystem::path PictureDir() {
    const std::filesystem::path dir = std::filesystem::path(MARLOWIN_BINARY_DIR) / "render-pictures";
    std::filesystem::create_directories(dir);
    return dir;
}

// The first colour of each skin in the shipped skin list (white for the skins without colours).
std::vector<glm::vec4> FirstColours() {
    std::vector<glm::vec4> out(kSkins, glm::vec4(1));
    std::ifstream list(std::filesystem::path(MARLOWIN_SOURCE_DIR) / "content" / "Skins" / "Skins.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("firstSkin", 0) == 0) continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string part; std::getline(fields, part, ',');) f.push_back(part);
        const int id = std::stoi(f[0]);
        if (f.size() > 2 && id < kSkins) {
            const int rgb = std::stoi(f[2], nullptr, 16);
            out[static_cast<size_t>(id)] = {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
        }
    }
    return out;
}

class SkinsRenderTest : public GlTest {
protected:
    ImageRgba Frame(RenderScene& rs, const std::string& file) {
        rs.scene.SetContentDir(ContentDir());
        rs.scene.Frame(1.0f / 60);
        backend().ReadScreen(rs.scene.screen());
        gl().Render(rs.scene, *rs.camera);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ImageRgba img;
        EXPECT_TRUE(gl().ReadPixels(img));
        EXPECT_TRUE(gl().Screenshot((PictureDir() / file).string()));
        return img;
    }
    static glm::vec2 Screen(const RenderScene& rs, const glm::vec3& world) {
        return glm::vec2(rs.camera->WorldToScreenPoint(world));
    }

    // Fourteen cubes in four rows, each turned to show its top and a side, skin k on cube k.
    struct Sheet {
        RenderScene rs;
        std::vector<glm::vec3> centres;
    };
    static void BuildSheet(Sheet& s, bool tinted) {
        const std::vector<glm::vec4> colours = FirstColours();
        const MaterialPtr picture = RenderScene::Picture("banana");
        for (int k = 0; k < kSkins; ++k) {
            const glm::vec3 at{-33.0f + 22.0f * (k % 4), 36.0f - 24.0f * (k / 4), 0.0f};
            MeshRenderer* cube = s.rs.AddCube(at, picture);
            cube->transform()->SetLocalScale(glm::vec3(15.0f));
            cube->transform()->SetLocalEulerAngles({-18.0f, 24.0f, 0.0f});
            const auto& mats = cube->materials();
            for (const MaterialPtr& m : mats) {
                m->detailTexture = "Skins/Skin" + std::to_string(k);
                m->SetColor(tinted ? colours[static_cast<size_t>(k)] : glm::vec4(1));
                m->MarkChanged();
            }
            s.centres.push_back(at);
        }
        s.rs.scene.FlushNewBehaviours();
    }
};

TEST_F(SkinsRenderTest, FourteenSkinsLookDifferentFromEachOther) {
    Sheet tinted;
    BuildSheet(tinted, true);
    Frame(tinted.rs, "skins_contact_sheet.png");
    EXPECT_EQ(gl().stats().meshDrawCalls, 1) << "every skin in one call";

    Sheet plain;
    BuildSheet(plain, false);
    const ImageRgba img = Frame(plain.rs, "skins_contact_sheet_untinted.png");
    // The same patch around each cube (the cubes are alike but for their skin): mean colour
    // difference per pixel between every two skins.
    const int half = 50;
    auto patch = [&](int k) {
        std::vector<glm::vec3> out;
        const glm::vec2 c = Screen(plain.rs, plain.centres[static_cast<size_t>(k)]);
        for (int dy = -half; dy <= half; dy += 2)
            for (int dx = -half; dx <= half; dx += 2) out.push_back(At(img, c.x + dx, c.y + dy));
        return out;
    };
    std::vector<std::vector<glm::vec3>> patches;
    for (int k = 0; k < kSkins; ++k) patches.push_back(patch(k));
    float closest = 1e9f;
    for (int a = 0; a < kSkins; ++a)
        for (int b = a + 1; b < kSkins; ++b) {
            float sum = 0;
            for (size_t i = 0; i < patches[0].size(); ++i) sum += Distance(patches[a][i], patches[b][i]);
            const float mean = sum / static_cast<float>(patches[0].size());
            closest = std::min(closest, mean);
            EXPECT_GT(mean, 0.015f) << "skins " << a << " and " << b << " look alike";
        }
    RecordProperty("closest", std::to_string(closest));
}

TEST_F(SkinsRenderTest, SidesTurnedFromTheViewerAreClearlyDarker) {
    // One plain white cube of skin 0 turned 55 degrees about the vertical: one face nearly toward the
    // camera, the other well away. The middle of each face, where the picture would be.
    for (const bool skinned : {false, true}) {
        RenderScene rs;
        MeshRenderer* cube = rs.AddCube({0, 0, 0}, nullptr);
        cube->transform()->SetLocalScale(glm::vec3(40));
        cube->transform()->SetLocalEulerAngles({0, 35, 0});
        for (const MaterialPtr& m : cube->materials()) {
            if (m == nullptr) continue;
            m->SetColor(glm::vec4(1));
            if (skinned) m->detailTexture = "Skins/Skin0";
            m->MarkChanged();
        }
        rs.scene.FlushNewBehaviours();
        const ImageRgba img = Frame(rs, skinned ? "skins_face_shading.png" : "plain_face_shading.png");
        const glm::quat turn = cube->transform()->rotation();
        auto brightness = [&](const glm::vec3& localNormal) {
            const glm::vec2 p = Screen(rs, turn * (localNormal * 0.47f * 40.0f) + glm::vec3(0, 0, 0) +
                                               turn * glm::vec3(0, -0.2f * 40.0f, 0));
            const glm::vec3 c = At(img, p.x, p.y);
            return (c.r + c.g + c.b) / 3.0f;
        };
        const float toward = brightness({0, 0, -1});  // turned 35 degrees from the camera
        const float away = brightness({1, 0, 0});     // turned 55 degrees from it
        SCOPED_TRACE(skinned ? "skinned" : "plain");
        EXPECT_GT(toward, 0.7f) << "the face toward the player reads clear";
        EXPECT_LT(away, toward * 0.8f) << "the side recedes";
    }
}

}  // namespace
}  // namespace mw::testing
