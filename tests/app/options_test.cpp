// The program's command line: what it accepts and how it refuses the rest.
#include "app/Options.h"
#include "app/Program.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mw {
namespace {

// Parses command lines into an Options value, or into a refusal with a reason, and then runs the
// whole program on a few of them to check exit codes and output streams. ParseOptions returns
// false and fills the error text when it refuses a line. RunProgram turns such a refusal into the
// usage exit code, while help and the prefs word take their own paths. The first test mixes both
// ways of giving a value, as the next word or after an equals sign.
TEST(Options, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--headless", "--data-dir", "/d", "--content=/c", "--seed", "18446744073709551615",
                              "--frames", "0", "--window", "720x1280", "--log-level", "warn", "--antialiasing", "off"},
                             o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.contentDir, "/c");
    // This is 2^64 - 1, the largest seed that fits in 64 bits; one more is refused in the table of
    // wrong lines.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    // Zero frames is a real request and differs from the option not being given, which leaves the
    // field empty.
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.logLevel, "warn");
    EXPECT_EQ(o.antialiasing, "off");
    EXPECT_FALSE(o.help);
}

TEST(Options, DefaultsAreThePortraitScreenAndTheSourceContent) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({}, o, error));
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    // The default folder is a macro fixed when the program is built.
    EXPECT_EQ(o.contentDir, MARLOWIN_DEFAULT_CONTENT);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.frames);
    EXPECT_TRUE(o.script.empty());
    EXPECT_EQ(o.antialiasing, "auto");
}

TEST(Options, RefusesWrongLinesWithAReason) {
    // An empty value after the equals sign counts as no value. Numbers must use up the whole word,
    // so 12abc is refused, and a seed that is too large is refused instead of wrapping round to 0.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"level"}, "unexpected word 'level'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--seed", "12abc"}, "--seed wants a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed wants a whole number"},
        {{"--frames", "-5"}, "--frames wants a whole number"},
        {{"--frames", "many"}, "--frames wants a whole number"},
        {{"--window", "540"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "540x-960"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "540x960x2"}, "--window wants WIDTHxHEIGHT"},
        {{"--window", "99999x960"}, "--window wants WIDTHxHEIGHT"},
        {{"--log-level", "loud"}, "--log-level wants debug, info, warn, error or off"},
        {{"--antialiasing", "8x"}, "--antialiasing wants auto, on or off"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--script", "a", "--frames", "10"}, "--frames and --script do not go together"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, o, error)) << c.args.front();
        // Only part of the message is compared, so its wording around that part may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.args.front() << " gave: " << error;
    }
}

TEST(Options, ProgramExitsTwoOnAWrongLineAndZeroForHelp) {
    std::ostringstream out, err;
    EXPECT_EQ(RunProgram({"--window", "big"}, out, err), kExitUsage);
    EXPECT_NE(err.str().find("marlowin: --window wants"), std::string::npos) << err.str();
    // A refusal goes to the error stream alone, so output piped elsewhere stays empty.
    EXPECT_TRUE(out.str().empty());

    std::ostringstream helpOut, helpErr;
    EXPECT_EQ(RunProgram({"--help"}, helpOut, helpErr), kExitOk);
    EXPECT_NE(helpOut.str().find("--script FILE"), std::string::npos);
}

TEST(Options, PrefsWordGoesToThePrefsCommand) {
    std::ostringstream out, err;
    // An unknown prefs subcommand is that command's usage error, not an unknown option of ours.
    EXPECT_EQ(RunProgram({"prefs", "frobnicate"}, out, err), 2);
    // This text would mean that the option parser had seen the words, so its absence shows that
    // prefs was taken first.
    EXPECT_EQ(err.str().find("unexpected word"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace mw
