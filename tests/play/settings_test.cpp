// The play settings file: values read, missing keys named once, broken files ignored.
#include "scene/Settings.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace mw {
namespace {

TEST(PlaySettings, ReadsValuesAndNamesTheMissingKeysOnce) {
    LogCapture log;
    const PlaySettings s = ParsePlaySettings(R"({"play": {"moveTime": 0.25, "rotateStyle": 2, "FadeFPS": "fast"}})");
    EXPECT_FLOAT_EQ(s.moveTime, 0.25f);
    EXPECT_EQ(s.rotateStyle, 2);
    EXPECT_EQ(s.fadeFPS, 30) << "a value of the wrong type keeps the default";
    EXPECT_EQ(s.maxLevel, 719);
    int named = 0;
    for (const auto& line : log.Lines()) named += line.text.find("keeps the defaults of") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(log.Contains("maxLevel"));
    EXPECT_TRUE(log.Contains("FadeFPS has the wrong type"));
}

TEST(PlaySettings, BrokenFileGivesTheDefaults) {
    for (const char* text : {"", "{", "[1, 2]", R"({"play": 3})"}) {
        SCOPED_TRACE(text);
        const PlaySettings s = ParsePlaySettings(text);
        EXPECT_FLOAT_EQ(s.maxClickTime, 0.5f);
        EXPECT_EQ(s.comboColours.size(), 5u);
    }
}

TEST(PlaySettings, ShippedFileHasEveryKey) {
    std::ifstream in(std::string(MARLOWIN_SOURCE_DIR) + "/content/settings.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LogCapture log;
    const PlaySettings s = ParsePlaySettings(text);
    EXPECT_FALSE(log.Contains("keeps the defaults"));
    EXPECT_FALSE(log.Contains("wrong type"));
    EXPECT_EQ(s.maxLevel, 719);
}

}  // namespace
}  // namespace mw
