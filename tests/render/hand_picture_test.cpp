// The tutorial hand's picture: make-hand draws it again byte for byte, and the play screen hangs it
// from the fingertip the tool measures.
#include "../scene/PlaySceneFixture.h"

#include "board/LevelController.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "play/GameController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mw {
namespace {

namespace fs = std::filesystem;

const fs::path kFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Reads the file in binary mode, so no byte is translated. A file that cannot be opened gives an
// empty string rather than an error, so two missing files would compare equal; the test checks
// that the committed picture exists first.
std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(TutorialHandPicture, ToolRemakesItAndThePlayScreenPinsItsFingertip) {
#ifndef MARLOWIN_MAKE_HAND
    GTEST_SKIP() << "make-hand is not part of this build";
#else
    if (!fs::exists(kFont)) GTEST_SKIP() << "the emoji font is not installed";
    test::SceneDataFolder out;
    ASSERT_FALSE(out.path().empty());
    const std::string command = std::string("'") + MARLOWIN_MAKE_HAND + "' --font '" + kFont.string() + "' --out '" +
                                out.path().string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << said;

    const fs::path committed = fs::path(MARLOWIN_SOURCE_DIR) / "content/UI/TutorialHand.png";
    ASSERT_TRUE(fs::exists(committed));
    EXPECT_TRUE(Bytes(out.path() / "UI/TutorialHand.png") == Bytes(committed)) << "the committed hand is stale";

    float u = 0, v = 0;
    const size_t at = said.find("pivot (");
    ASSERT_NE(at, std::string::npos) << said;
    ASSERT_EQ(std::sscanf(said.c_str() + at, "pivot (%f, %f)", &u, &v), 2) << said;

    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    const LevelController* level = GameController::Instance->levelController;
    ASSERT_NE(level->tutorial.HandTutorial, nullptr);
    const auto* hand = level->tutorial.HandTutorial->GetComponent<RectTransform>();
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->pivot().x, u, 0.002f);
    EXPECT_NEAR(hand->pivot().y, v, 0.002f);
#endif
}

}  // namespace
}  // namespace mw
