// The puzzle collection's screens drawn offscreen on the real scene: the collection with a
// half-uncovered picture, the new-fragment popup with the new cover half lifted off, and the popup
// of a puzzle's last fragment. Each frame is read back and compared with the same frame drawn with
// the covers taken away, so what is covered and what shows is checked pixel by pixel; the pictures
// go to <build>/render-pictures/ for a person.
#include "GlFixture.h"

#include "scene/PlaySceneFixture.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "play/GameController.h"
#include "progress/Data.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "progress/PuzzlePicture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

class PuzzleRenderTest : public GlTest {
protected:
    static std::unique_ptr<PlaySession> Start(const SceneDataFolder& data, const std::string& puzzle0) {
        return std::make_unique<PlaySession>(data.path(), [puzzle0](PrefStore& prefs) {
            prefs.SetInt("CurrentLevel", 6);
            prefs.SetInt("Tutorial", 1);
            prefs.SetString("PuzzleData0", puzzle0);
        });
    }

    static ImageRgba Draw(PlaySession& s, const std::string& picture = "") {
        gl().Render(s.scene, *Camera::main(s.scene));
        ImageRgba img;
        EXPECT_TRUE(gl().ReadPixels(img));
        if (!picture.empty()) {
            const std::filesystem::path dir = std::filesystem::path(MARLOWIN_BINARY_DIR) / "render-pictures";
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(gl().Screenshot((dir / picture).string()));
        }
        return img;
    }

    // The frame again with the picture's covers switched off, then back as they were.
    static ImageRgba DrawUncovered(PlaySession& s, const PuzzlePicture& picture) {
        std::vector<bool> was;
        for (SceneObject* cover : picture.puzzleFragments) {
            was.push_back(cover->activeSelf());
            cover->SetActive(false);
        }
        ImageRgba img = Draw(s);
        for (size_t i = 0; i < was.size(); ++i) picture.puzzleFragments[i]->SetActive(was[i]);
        return img;
    }

    // The screen point of a user-interface element's centre, or of a point a share of its size
    // from the centre.
    static glm::vec2 ScreenPoint(PlaySession& s, SceneObject& object, glm::vec2 share = {0, 0}) {
        const auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
        const glm::vec3 world = (corners[0] + corners[2]) * 0.5f + (corners[2] - corners[0]) * glm::vec3(share, 0.0f);
        return glm::vec2(Camera::main(s.scene)->WorldToScreenPoint(world));
    }
    // A fragment's centre on the screen (fragment i: row i / 3 from the top, column i % 3).
    static glm::vec2 FragmentCentre(PlaySession& s, const PuzzlePicture& picture, int i) {
        return ScreenPoint(s, *picture.gameObject(), {(static_cast<float>(i % 3) - 1.0f) / 3.0f, (1.0f - static_cast<float>(i / 3)) / 3.0f});
    }
    // How far the frame is from the uncovered one over a few pixels around p.
    static float Covered(const ImageRgba& frame, const ImageRgba& uncovered, glm::vec2 p) {
        float most = 0;
        for (int d = -3; d <= 3; ++d)
            most = std::max(most, Distance(At(frame, p.x + static_cast<float>(d), p.y), At(uncovered, p.x + static_cast<float>(d), p.y)));
        return most;
    }
};

TEST_F(PuzzleRenderTest, CollectionUncoversTheCollectedHalfOfAPicture) {
    SceneDataFolder data;
    auto s = Start(data, "0|2|4|6|8|10");
    ASSERT_EQ(s->Do("wait 1"), "");
    ASSERT_EQ(s->Do("button OnButtonPuzzle"), "");
    ASSERT_EQ(s->Do("wait 0.5"), "");
    const PuzzlePicture& picture = *GameController::Instance->screens().popups().puzzles->pictures[0];
    const ImageRgba frame = Draw(*s, "puzzle-collection.png");
    const ImageRgba uncovered = DrawUncovered(*s, picture);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("fragment " + std::to_string(i));
        const float d = Covered(frame, uncovered, FragmentCentre(*s, picture, i));
        if (i % 2 == 0) {
            EXPECT_LT(d, 0.05f) << "collected: the picture shows";
        } else {
            EXPECT_GT(d, 0.15f) << "not collected: its cover hides it";
        }
    }
}

TEST_F(PuzzleRenderTest, FragmentPopupLiftsTheNewCoverOffThePicture) {
    SceneDataFolder data;
    auto s = Start(data, "10|18");
    ASSERT_GE(s->LeaveHome(), 0);
    ASSERT_EQ(s->Do("wait 1"), "");
    Data::Instance->AddPuzzleFragment(13);
    PopupPuzzleFragment* popup = GameController::Instance->screens().popups().fragment;
    popup->Show(13);
    for (int i = 0; i < 200 && !(popup->lifting() && popup->liftProgress() >= 0.5f); ++i) ASSERT_EQ(s->Do("frames 1"), "");
    ASSERT_TRUE(popup->lifting());
    const PuzzlePicture& picture = *popup->picture;
    const ImageRgba frame = Draw(*s, "puzzle-fragment-lifting.png");
    const ImageRgba uncovered = DrawUncovered(*s, picture);
    const glm::vec2 place = FragmentCentre(*s, picture, 3);
    const glm::vec2 cover = ScreenPoint(*s, *picture.puzzleFragments[3]);
    EXPECT_GT(cover.y, place.y + 10.0f) << "the cover has risen off its place";
    EXPECT_GT(Covered(frame, uncovered, FragmentCentre(*s, picture, 5)), 0.15f) << "the others stay";
    EXPECT_LT(Covered(frame, uncovered, FragmentCentre(*s, picture, 8)), 0.05f) << "collected before";
    // The lift fades its cover: over its place the frame is already nearer the picture than a cover.
    for (int i = 0; i < 120 && popup->lifting(); ++i) ASSERT_EQ(s->Do("frames 1"), "");
    EXPECT_LT(Covered(Draw(*s), uncovered, place), 0.05f) << "once lifted the fragment shows";
}

TEST_F(PuzzleRenderTest, ThePuzzlesLastFragmentShowsTheWholePictureAndTheSkin) {
    SceneDataFolder data;
    std::string all;
    for (int q = 0; q < 6; ++q)
        for (int f = 0; f < 9; ++f)
            if (q * 10 + f != 58) all += (all.empty() ? "" : "|") + std::to_string(q * 10 + f);
    auto s = Start(data, all);
    ASSERT_GE(s->LeaveHome(), 0);
    ASSERT_EQ(s->Do("wait 1"), "");
    Data::Instance->AddPuzzleFragment(58);
    PopupPuzzleFragment* popup = GameController::Instance->screens().popups().fragment;
    popup->Show(58);
    ASSERT_EQ(s->Do("wait 1.2"), "");
    ASSERT_FALSE(popup->lifting());
    const ImageRgba frame = Draw(*s, "puzzle-completed.png");
    const ImageRgba uncovered = DrawUncovered(*s, *popup->picture);
    for (int i = 0; i < 9; ++i) EXPECT_LT(Covered(frame, uncovered, FragmentCentre(*s, *popup->picture, i)), 0.05f) << i;
    ASSERT_TRUE(popup->skinUnlocked->activeInHierarchy());
    // The skin's white face stands on the panel.
    const glm::vec3 face = At(frame, ScreenPoint(*s, *popup->skinUnlocked, {-0.32f, 0.0f}).x,
                              ScreenPoint(*s, *popup->skinUnlocked, {-0.32f, 0.0f}).y);
    EXPECT_GT(face.r + face.g + face.b, 2.4f);
}

}  // namespace
}  // namespace mw::testing
