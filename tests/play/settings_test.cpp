// The play settings file: values read, missing keys named once, broken files ignored.
#include "scene/Settings.h"

#include "platform/core/Log.h"
#include "scene/ServicesScene.h"
#include "../prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace mw {
namespace {

// One JSON text covers three outcomes at once: a good value is taken, a value of the wrong type
// falls back, and an absent key falls back. The two fallbacks are told apart by their log texts.
TEST(PlaySettings, ReadsValuesAndNamesTheMissingKeysOnce) {
    LogCapture log;
    const PlaySettings s = ParsePlaySettings(R"({"play": {"moveTime": 0.25, "rotateStyle": 2, "FadeFPS": "fast"}})");
    EXPECT_FLOAT_EQ(s.moveTime, 0.25f);
    EXPECT_EQ(s.rotateStyle, 2);
    EXPECT_EQ(s.fadeFPS, 30) << "a value of the wrong type keeps the default";
    EXPECT_EQ(s.maxLevel, 719);
    // Adding a bool counts the matching log lines. One line must cover the absent keys together,
    // so a file with many gaps does not flood the log.
    int named = 0;
    for (const auto& line : log.Lines()) named += line.text.find("keeps the defaults of") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(log.Contains("maxLevel"));
    EXPECT_TRUE(log.Contains("FadeFPS has the wrong type"));
}

// Every field of a wrong type, or a number its field cannot hold, keeps the default with a warning
// naming it; none stops the game.
TEST(PlaySettings, EveryFieldOfTheWrongTypeFallsBackWithAWarning) {
    // The defaults are compared against a fresh object instead of literals, so changing a default
    // does not break these cases. The lambdas hold it by reference.
    const PlaySettings d;
    // Four valid colours. Each comboColours case adds one broken entry to make five, so the length
    // is right and only the bad entry can cause the fallback.
    const std::string five = R"([1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1])";
    const struct {
        const char* field;
        // Raw JSON text, spliced in unquoted: a string value therefore carries its own escaped
        // quotes. 4294967296 is 2^32, one past what 32 bits can hold, and 1e300 is far above the
        // largest float.
        std::string value;
        std::function<bool(const PlaySettings&)> kept;
    } cases[] = {
        {"moveTime", "\"slow\"", [&](const PlaySettings& s) { return s.moveTime == d.moveTime; }},
        {"moveTime", "1e300", [&](const PlaySettings& s) { return s.moveTime == d.moveTime; }},
        {"maxLevel", "1e12", [&](const PlaySettings& s) { return s.maxLevel == d.maxLevel; }},
        {"maxLevel", "4294967296", [&](const PlaySettings& s) { return s.maxLevel == d.maxLevel; }},
        {"rotateStyle", "2.5", [&](const PlaySettings& s) { return s.rotateStyle == d.rotateStyle; }},
        {"rotateSpeed", "true", [&](const PlaySettings& s) { return s.rotateSpeed == d.rotateSpeed; }},
        {"dragAcc", "null", [&](const PlaySettings& s) { return s.dragAcc == d.dragAcc; }},
        {"maxClickTime", "[0.5]", [&](const PlaySettings& s) { return s.maxClickTime == d.maxClickTime; }},
        {"movingAwaySpeed", "{}", [&](const PlaySettings& s) { return s.movingAwaySpeed == d.movingAwaySpeed; }},
        {"FadeSpeed", "\"1\"", [&](const PlaySettings& s) { return s.fadeSpeed == d.fadeSpeed; }},
        {"FadeFPS", "-1e10", [&](const PlaySettings& s) { return s.fadeFPS == d.fadeFPS; }},
        {"FadedAlpha", "false", [&](const PlaySettings& s) { return s.fadedAlpha == d.fadedAlpha; }},
        {"puzzleNum", "\"3\"", [&](const PlaySettings& s) { return s.puzzleNum == d.puzzleNum; }},
        {"privacyLink", "5", [&](const PlaySettings& s) { return s.privacyLink == d.privacyLink; }},
        {"comboColours", "[[1, \"red\", 1, 1], " + five + "]",
         [&](const PlaySettings& s) { return s.comboColours == d.comboColours; }},
        {"comboColours", "[[1, 1, 1, null], " + five + "]",
         [&](const PlaySettings& s) { return s.comboColours == d.comboColours; }},
        {"comboColours", "[[1, 1, 1, 1e300], " + five + "]",
         [&](const PlaySettings& s) { return s.comboColours == d.comboColours; }},
        {"comboColours", "[" + five + ", 7]", [&](const PlaySettings& s) { return s.comboColours == d.comboColours; }},
    };
    for (const auto& c : cases) {
        // Several cases share a field, so the trace names the value too.
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        LogCapture log;
        // Declared outside the macro, because the assignment sits in the macro's own block while
        // the checks below still need the result.
        PlaySettings s;
        // For moveTime and "slow" this builds {"play": {"moveTime": "slow"}}.
        ASSERT_NO_THROW(s = ParsePlaySettings(std::string(R"({"play": {")") + c.field + "\": " + c.value + "}}"));
        EXPECT_TRUE(c.kept(s));
        bool warned = false;
        // Both the level and the full key must match on the same line; a message about another key
        // does not count.
        for (const auto& line : log.Lines())
            warned |= line.level == spdlog::level::warn && line.text.find(std::string("play.") + c.field) != std::string::npos;
        EXPECT_TRUE(warned);
    }
    // Values that do fit are taken: a whole float for an int, an int for a float.
    const PlaySettings s = ParsePlaySettings(R"({"play": {"maxLevel": 30.0, "moveTime": 1,
        "comboColours": [[0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0.5, 0, 0, 1]]}})");
    // 30.0 is accepted where 2.5 was refused for an int field: what matters is whether the number
    // is whole, not how it is written.
    EXPECT_EQ(s.maxLevel, 30);
    EXPECT_FLOAT_EQ(s.moveTime, 1.0f);
    EXPECT_FLOAT_EQ(s.comboColours[4].r, 0.5f);
}

// A number outside its range keeps the default, with one warning naming the key, the value and the
// range; the ends of each range are taken.
TEST(PlaySettings, NumbersOutsideTheirRangeKeepTheDefaultWithAWarning) {
    const PlaySettings d;
    const struct {
        const char* field;
        const char* value;
        const char* range;  // as the warning gives it
        std::function<bool(const PlaySettings&)> kept;
    } cases[] = {
        {"maxLevel", "0", "2 to 10000", [&](const PlaySettings& s) { return s.maxLevel == d.maxLevel; }},
        {"maxLevel", "-5", "2 to 10000", [&](const PlaySettings& s) { return s.maxLevel == d.maxLevel; }},
        {"puzzleNum", "-1", "0 to 2", [&](const PlaySettings& s) { return s.puzzleNum == d.puzzleNum; }},
        {"puzzleNum", "100000", "0 to 2", [&](const PlaySettings& s) { return s.puzzleNum == d.puzzleNum; }},
        {"FadeFPS", "0", "1 to 240", [&](const PlaySettings& s) { return s.fadeFPS == d.fadeFPS; }},
        {"rotateSpeed", "-1e9", "1 to 10000", [&](const PlaySettings& s) { return s.rotateSpeed == d.rotateSpeed; }},
        {"rotateStyle", "3", "0 to 2", [&](const PlaySettings& s) { return s.rotateStyle == d.rotateStyle; }},
        {"moveTime", "0", "0.01 to 10", [&](const PlaySettings& s) { return s.moveTime == d.moveTime; }},
        {"dragAcc", "-1", "0 to 100", [&](const PlaySettings& s) { return s.dragAcc == d.dragAcc; }},
        {"maxClickTime", "60", "0.05 to 5", [&](const PlaySettings& s) { return s.maxClickTime == d.maxClickTime; }},
        {"movingAwaySpeed", "0", "1 to 10000",
         [&](const PlaySettings& s) { return s.movingAwaySpeed == d.movingAwaySpeed; }},
        {"FadeSpeed", "0", "0.01 to 100", [&](const PlaySettings& s) { return s.fadeSpeed == d.fadeSpeed; }},
        {"FadedAlpha", "1.5", "0 to 1", [&](const PlaySettings& s) { return s.fadedAlpha == d.fadedAlpha; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        LogCapture log;
        const PlaySettings s = ParsePlaySettings(std::string(R"({"play": {")") + c.field + "\": " + c.value + "}}");
        EXPECT_TRUE(c.kept(s));
        int warned = 0;
        for (const auto& line : log.Lines())
            warned += line.level == spdlog::level::warn && line.text.find(std::string("play.") + c.field) != std::string::npos &&
                      line.text.find(c.range) != std::string::npos;
        EXPECT_EQ(warned, 1);
    }
    // The value itself is named, as written.
    LogCapture log;
    ParsePlaySettings(R"({"play": {"maxLevel": -5, "rotateSpeed": -1e9}})");
    EXPECT_TRUE(log.Contains("play.maxLevel -5 is outside its range 2 to 10000, keeping the default 719"));
    EXPECT_TRUE(log.Contains("play.rotateSpeed -1000000000 is outside"));

    const PlaySettings ends = ParsePlaySettings(
        R"({"play": {"maxLevel": 2, "puzzleNum": 0, "FadeFPS": 240, "FadedAlpha": 0, "rotateSpeed": 10000}})");
    EXPECT_EQ(ends.maxLevel, 2);
    EXPECT_EQ(ends.puzzleNum, 0);
    EXPECT_EQ(ends.fadeFPS, 240);
    EXPECT_FLOAT_EQ(ends.fadedAlpha, 0.0f);
    EXPECT_FLOAT_EQ(ends.rotateSpeed, 10000.0f);

    // A combo colour's channels lie in 0 to 1.
    const std::string four = R"([1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1])";
    LogCapture colourLog;
    EXPECT_EQ(ParsePlaySettings(R"({"play": {"comboColours": [[2, 1, 1, 1], )" + four + "]}}").comboColours,
              d.comboColours);
    EXPECT_TRUE(colourLog.Contains("play.comboColours needs at least five [r, g, b, a] colours of numbers from 0 to 1"));
}

// The services' numbers: out of range keeps the default, with the key, the value and the range.
TEST(PlaySettings, ServiceNumbersOutsideTheirRangeAreNamed) {
    LogCapture log;
    const ServicesSettings s = ParseServicesSettings(
        R"({"ads": {"local": {"fillRate": 5, "revenue": "lots"}}, "remoteConfig": {"timeoutSeconds": 0}})");
    const ServicesSettings d;
    EXPECT_EQ(s.network.fillRate, d.network.fillRate);
    EXPECT_EQ(s.network.revenue, d.network.revenue);
    EXPECT_EQ(s.remoteConfig.timeoutSeconds, d.remoteConfig.timeoutSeconds);
    EXPECT_TRUE(log.Contains("settings: ads.local.fillRate 5 is outside its range 0 to 1, keeping the default"));
    EXPECT_TRUE(log.Contains("settings: ads.local.revenue is not a number"));
    EXPECT_TRUE(log.Contains("settings: remoteConfig.timeoutSeconds 0 is outside its range 0.1 to 600"));
}

// The scene's parts each read the file; a value out of range is warned of once, not once a reader.
TEST(PlaySettings, TheSameFileReadAgainIsWarnedOfOnce) {
    test::TempFolder content;
    std::ofstream(content / "settings.json") << R"({"play": {"maxLevel": 0, "puzzleNum": 1}})";
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadPlaySettings(content.path().string()).puzzleNum, 1);
    EXPECT_EQ(log.Count("play.maxLevel 0 is outside"), 1);
    // A changed file is read afresh.
    std::ofstream(content / "settings.json") << R"({"play": {"maxLevel": 5}})";
    EXPECT_EQ(ReadPlaySettings(content.path().string()).maxLevel, 5);
    EXPECT_EQ(ReadPlaySettings(content.path().string()).puzzleNum, 0);
}

TEST(PlaySettings, SectionsOfTheWrongKindAreNamed) {
    for (const char* text : {R"({"play": 3})", R"({"ads": "x"})", R"({"ads": {"local": []}})", R"({"attribution": 1})"}) {
        SCOPED_TRACE(text);
        // Both parsers read the same text under one capture, so the message may come from either
        // of them. The parsed results are not looked at.
        LogCapture log;
        ParsePlaySettings(text);
        ParseServicesSettings(text);
        EXPECT_TRUE(log.Contains("is not an object"));
    }
}

// The texts fail at different depths: two are not complete JSON, one is valid but has an array at
// the top, and one has a number where the section should be.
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
    EXPECT_FALSE(log.Contains("outside its range"));
    EXPECT_EQ(s.maxLevel, 719);
    EXPECT_EQ(s.puzzleNum, 2);
}

}  // namespace
}  // namespace mw
