// A text table is read whole or refused at its first bad line; its texts take their parameters by
// name; the language shown is the choice, else the first system locale with a table (its region's,
// its language's or another region's of that language), else English.
#include "platform/core/SystemLocale.h"
#include "text/Language.h"
#include "text/TextTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mw {
namespace {

TEST(TextTable, ReadsKeysTextsEscapesAndComments) {
    TextTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("# a comment\n\nlevel.label = Level {level}\r\nnotice.two =  one\\ntwo \\\\ \n"
                            "continue.title=Continuer\u00a0?\n",
                            error))
        << error;
    EXPECT_EQ(table.entries().size(), 3u);
    EXPECT_EQ(*table.Find("level.label"), "Level {level}");
    EXPECT_EQ(*table.Find("notice.two"), "one\ntwo \\");
    EXPECT_EQ(*table.Find("continue.title"), "Continuer\u00a0?");
    EXPECT_EQ(table.Find("level"), nullptr);
}

TEST(TextTable, RefusesABadLineAndSaysWhich) {
    const std::map<std::string, std::string> cases{
        {"a.b = x\nno equals sign\n", "line 2: no '='"},
        {"Level = x\n", "line 1: 'Level' is not a key"},
        {".a = x\n", "line 1: '.a' is not a key"},
        {"a = x\n# c\na = y\n", "line 3: 'a' is given twice"},
        {"a = \n", "line 1: 'a' has no text"},
        {"a = one\\t\n", "line 1: unknown escape \\t"},
        {"a = one\\\n", "line 1: a text ends in a lone backslash"},
        {"a = Level {level\n", "line 1: 'a': a parameter is not {name}"},
        {"a = Level {Level}\n", "line 1: 'a': a parameter is not {name}"},
        {"a = Level }\n", "line 1: 'a': a '}' without its '{'"},
        {"a = caf\xc3\n", "line 1: the text of 'a' is not UTF-8"},
        {"a = \xc0\xaf\n", "line 1: the text of 'a' is not UTF-8"},
    };
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file);
        TextTable table;
        std::string error;
        EXPECT_FALSE(table.Parse(file, error));
        EXPECT_EQ(error.rfind(why, 0), 0u) << error;
        EXPECT_TRUE(table.entries().empty()) << "a refused table keeps nothing";
    }
}

TEST(TextTable, FormatsParametersByName) {
    EXPECT_EQ(TextTable::Format("Not enough stars: {stars} of {price}", {{"price", "500"}, {"stars", "120"}}),
              "Not enough stars: 120 of 500");
    EXPECT_EQ(TextTable::Format("{n} + {n}", {{"n", "2"}}), "2 + 2");
    EXPECT_EQ(TextTable::Format("Level {level}", {}), "Level {level}") << "a parameter without a value stays";
    EXPECT_EQ(TextTable::Format("{a}{b", {{"a", "x"}}), "x{b");
    EXPECT_EQ(TextTable::ParametersOf("{stars} of {price}, {stars}"), (std::vector<std::string>{"stars", "price"}));
}

TEST(Language, LocalesAreNormalised) {
    const std::map<std::string, std::string> cases{
        {"fr_FR.UTF-8", "fr_FR"}, {"pt-BR", "pt_BR"},   {"de_DE@euro", "de_DE"}, {"EN", "en"},
        {"ru_ru", "ru_RU"},       {"C", ""},           {"POSIX", ""},           {"C.UTF-8", ""},
        {"", ""},                 {"zh-Hant-TW", "zh_HANT"}, {"1x", ""},       {"_FR", ""},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(NormalizeLocale(locale), code) << locale;
}

TEST(Language, TheChoiceThenTheSystemThenEnglish) {
    const std::vector<std::string> tables(kLanguages.begin(), kLanguages.end());
    struct Case {
        std::string choice;
        std::vector<std::string> system;
        std::string shown;
    };
    const Case cases[] = {
        {"", {"fr_FR.UTF-8"}, "fr"},
        {"", {"es_ES.UTF-8"}, "es"},
        {"", {"pt_BR.UTF-8"}, "pt_BR"},
        {"", {"pt_PT.UTF-8"}, "pt_BR"},  // no table of its own, nor a plain "pt": Brazil's
        {"", {"ru_RU.UTF-8"}, "ru"},
        {"", {"de_DE.UTF-8"}, "de"},
        {"", {"en_US.UTF-8"}, "en"},
        {"", {"C"}, "en"},
        {"", {"C.UTF-8", "fr"}, "en"},  // "C" asks for no translation
        {"", {"ja_JP.UTF-8"}, "en"},    // no table: English
        {"", {"ja", "it-IT"}, "it"},    // the first wanted language that has a table
        {"", {}, "en"},
        {"tr", {"fr_FR.UTF-8"}, "tr"},  // the player's choice wins over the system
        {"xx", {"vi_VN"}, "vi"},        // a choice without a table follows the system
        {"id", {}, "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice + " / " + (c.system.empty() ? "none" : c.system.front()));
        EXPECT_EQ(ResolveLanguage(c.choice, c.system, tables), c.shown);
    }
    // A region with a table of its own takes it before its language's.
    EXPECT_EQ(TableFor("pt_PT", {"en", "pt", "pt_BR", "pt_PT"}), "pt_PT");
    EXPECT_EQ(TableFor("pt_AO", {"en", "pt", "pt_BR", "pt_PT"}), "pt");
}

TEST(SystemLocale, TheFirstVariableSetDecidesElseThePreferredList) {
    const auto preferred = [] { return std::vector<std::string>{"it_IT", "en"}; };
    const auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> const char* {
            const auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    };
    EXPECT_EQ(SystemLocales(env({{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ru_RU"}}), preferred),
              std::vector<std::string>{"ru_RU"});
    EXPECT_EQ(SystemLocales(env({{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}}), preferred),
              std::vector<std::string>{"de_DE"});
    EXPECT_EQ(SystemLocales(env({{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", ""}}), preferred),
              std::vector<std::string>{"fr_FR.UTF-8"});
    EXPECT_EQ(SystemLocales(env({}), preferred), (std::vector<std::string>{"it_IT", "en"}));
}

}  // namespace
}  // namespace mw
