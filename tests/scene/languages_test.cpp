// The game in the player's language: the system's locale decides the texts of a first launch (the
// built program with LANG set, read through its dump), the settings' language button stores its
// choice and shows it at once on every screen, and the choice outlasts a restart and wins over the
// system.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "screens/SettingController.h"
#include "store/StoreKeys.h"
#include "text/Texts.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace mw {
namespace {

#ifdef MARLOWIN_GAME_PROGRAM
// Runs the built game headless on `data` with `script`, its environment the test's own without the
// locale variables, plus `locale` as LANG (none when empty); false when it cannot run or fails.
bool RunGameWithLang(const std::filesystem::path& data, const std::filesystem::path& script, const std::string& locale) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var = *e;
        if (var.rfind("LANG=", 0) == 0 || var.rfind("LC_ALL=", 0) == 0 || var.rfind("LC_MESSAGES=", 0) == 0 ||
            var.rfind("LANGUAGE=", 0) == 0)
            continue;
        env.push_back(var);
    }
    if (!locale.empty()) env.push_back("LANG=" + locale);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::vector<std::string> args{MARLOWIN_GAME_PROGRAM, "--headless",   "--log-level",       "off",
                                        "--data-dir",          data.string(), "--content",         test::ShippedContent(),
                                        "--seed",              "5",           "--script",          script.string()};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Languages, TheSystemsLocaleNamesTheLevelInTheTopBar) {
    struct Case {
        const char* lang;
        const char* language;
        const char* label;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr", "Niveau 12"}, {"es_ES.UTF-8", "es", "Nivel 12"},  {"pt_BR.UTF-8", "pt_BR", "Nível 12"},
        {"ru_RU.UTF-8", "ru", "Уровень 12"}, {"de_DE.UTF-8", "de", "Level 12"}, {"en_US.UTF-8", "en", "Level 12"},
        {"C", "en", "Level 12"},             {"pt_PT.UTF-8", "pt_BR", "Nível 12"}, {"ja_JP.UTF-8", "en", "Level 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        test::SceneDataFolder data;
        const std::filesystem::path script = data.path() / "script.txt";
        const std::filesystem::path dump = data.path() / "dump.json";
        std::ofstream(script) << "level 12\nframes 30\ndump " << dump.string() << "\n";
        ASSERT_TRUE(RunGameWithLang(data.path() / "data", script, c.lang));
        std::ifstream in(dump);
        const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(d["language"], c.language);
        EXPECT_EQ(d["level"]["number"], 12);
        EXPECT_EQ(d["level"]["label"], c.label);
    }
}
#endif

struct LanguageChoice : ::testing::Test {
    test::SceneDataFolder data;
    std::string TextOf(test::PlaySession& s, const std::string& under, const std::string& name) const {
        const Transform* root = s.scene.Find(under)->transform();
        for (const auto& object : s.scene.objects())
            if (object->name() == name && object->transform()->IsChildOf(root))
                if (const Text* text = object->GetComponent<Text>()) return text->text;
        return "(none)";
    }
};

TEST_F(LanguageChoice, TheButtonStoresTheChoiceAndEveryScreenShowsItAtOnce) {
    auto s = std::make_unique<test::PlaySession>(data.path(), [](PrefStore& store) {
        store.SetInt("CurrentLevel", 7);
        store.SetInt("Tutorial", 1);
    });
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_EQ(s->Dump()["language"], "en");
    EXPECT_EQ(s->Dump()["level"]["label"], "Level 7");
    ASSERT_EQ(s->Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s->Do("frames 20"), "");
    EXPECT_EQ(TextOf(*s, "ButtonLanguage", "Text"), "English (auto)");
    // The system's language first, then the tables in the game's order: one press is English
    // chosen, the next French.
    ASSERT_EQ(s->Do("button OnButtonLanguage"), "");
    EXPECT_EQ(TextOf(*s, "ButtonLanguage", "Text"), "English");
    ASSERT_EQ(s->Do("button OnButtonLanguage"), "");
    ASSERT_EQ(s->Do("frames 1"), "");
    EXPECT_EQ(keys::Language.Get(*s->store), "fr") << "stored at the press";
    const nlohmann::json d = s->Dump();
    EXPECT_EQ(d["language"], "fr");
    EXPECT_EQ(d["screens"]["settings"]["languageChoice"], "fr");
    // Applied at once, the open popup and the screens behind it alike, without a restart.
    EXPECT_EQ(d["level"]["label"], "Niveau 7");
    EXPECT_EQ(TextOf(*s, "ButtonLanguage", "Text"), "Français");
    EXPECT_EQ(TextOf(*s, "RowSound", "Caption"), "Son");
    EXPECT_EQ(TextOf(*s, "PopupSetting", "Title"), "Réglages");
    EXPECT_EQ(TextOf(*s, "ButtonUndo", "Caption"), "Annuler");
    EXPECT_EQ(TextOf(*s, "PopupContinue", "Title"), "Continuer\u00a0?");
    // The reminders scheduled when the game goes to the background speak it too.
    ASSERT_EQ(s->Do("pause"), "");
    const nlohmann::json reminders = s->Dump()["reminders"];
    ASSERT_TRUE(reminders.is_array());
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_EQ(reminders[0]["title"], "Coucou,");
    EXPECT_EQ(reminders[2]["title"], "Tu nous manques");
    const std::vector<std::string> french{
        "Belle journée ! Viens jouer à Marlowin !", "Des niveaux plus durs t'attendent. Lance-toi !",
        "Sans entraînement, on perd la main. Viens t'entraîner !",
        "Pense à faire une pause ! Détends-toi avec Marlowin !",
        "De nouveaux niveaux à relever ! Es-tu toujours le meilleur ?"};
    for (const auto& r : reminders)
        EXPECT_NE(std::find(french.begin(), french.end(), r["text"].get<std::string>()), french.end()) << r["text"];
    ASSERT_EQ(s->Do("resume"), "");
    ASSERT_EQ(s->Do("language ru"), "");
    EXPECT_EQ(s->Dump()["level"]["label"], "Уровень 7");
    EXPECT_EQ(s->Do("language xx"), "language: 'xx' is not a language of the game");

    // A new launch on the same store opens in the choice, whatever the system says.
    s.reset();
    s = std::make_unique<test::PlaySession>(data.path());
    Texts::Of(s->scene).UseSystemLocales({"de_DE.UTF-8"});
    EXPECT_EQ(s->Dump()["language"], "ru");
    ASSERT_EQ(s->Do("language system"), "");
    EXPECT_EQ(s->Dump()["language"], "de");
    EXPECT_EQ(keys::Language.Get(*s->store), "");
}

}  // namespace
}  // namespace mw
