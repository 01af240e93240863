// The scene's texts: the shipped tables all read and match the English one, every character they use
// is in the committed font atlas, a missing key reads English, labels bound to a key follow a change
// of language (and are let go of with their objects), and the table checker of make-content refuses
// what would show wrong.
#include "../../tools/fonts/TextChecks.h"
#include "platform/assets/Assets.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "text/Texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace mw {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(MARLOWIN_SOURCE_DIR) + "/content";

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("mw-texts-" + std::to_string(::getpid()));
    TempFolder() {
        fs::remove_all(path);
        fs::create_directories(path / "Texts");
    }
    ~TempFolder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / "Texts" / name, std::ios::binary) << text;
    }
};

TEST(Texts, EveryShippedTableReadsWholeAndTheAtlasHasEveryCharacter) {
    tools::TableSet tables;
    const std::vector<std::string> unreadable = tools::ReadTables(kContent + "/Texts", tables);
    EXPECT_TRUE(unreadable.empty()) << unreadable.front();
    ASSERT_EQ(tables.size(), kLanguages.size());
    FontMetrics atlas;
    std::string error;
    ASSERT_TRUE(atlas.Read(Assets(kContent).LoadBytes("fonts/Comfortaa-Bold-atlas.txt").bytes, error)) << error;
    const std::vector<std::string> problems = tools::CheckTables(tables, [&](char32_t c) { return atlas.Has(c); });
    for (const std::string& p : problems) ADD_FAILURE() << p;

    Scene scene;
    scene.SetContentDir(kContent);
    Texts& texts = Texts::Of(scene);
    EXPECT_EQ(texts.languages().size(), kLanguages.size());
    EXPECT_EQ(texts.language(), "en");
    EXPECT_EQ(texts.NameOf("fr"), "Français");
    EXPECT_EQ(texts.NameOf("vi"), "Tiếng Việt");
    EXPECT_EQ(texts.decimalMark(), ".");
    texts.Choose("de");
    EXPECT_EQ(texts.Get("level.label", {{"level", "12"}}), "Level 12");
    EXPECT_EQ(texts.decimalMark(), ",");
}

TEST(Texts, AMissingKeyReadsEnglishAndAnUnknownOneItsKey) {
    TempFolder folder;
    folder.Write("en.txt", "a.one = One\na.two = Two\n");
    folder.Write("fr.txt", "a.one = Un\n");
    folder.Write("de.txt", "broken line\n");
    Scene scene;
    scene.SetContentDir(folder.path.string());
    Texts& texts = Texts::Of(scene);
    EXPECT_EQ(texts.languages(), (std::vector<std::string>{"en", "fr"})) << "the broken table is not offered";
    texts.Choose("fr");
    EXPECT_EQ(texts.language(), "fr");
    EXPECT_EQ(texts.Get("a.one"), "Un");
    EXPECT_EQ(texts.Get("a.two"), "Two");
    EXPECT_EQ(texts.Get("a.three"), "a.three");
    texts.Choose("de");
    EXPECT_EQ(texts.language(), "en") << "a language that cannot be read is English";
}

TEST(Texts, WithoutTablesTheBuiltInEnglishReads) {
    TempFolder folder;
    Scene scene;
    scene.SetContentDir(folder.path.string());
    EXPECT_EQ(Texts::Of(scene).Get("level.label", {{"level", "3"}}), "Level 3");
}

TEST(Texts, BoundLabelsFollowTheLanguageUntilUnboundOrGone) {
    Scene scene;
    scene.SetContentDir(kContent);
    Texts& texts = Texts::Of(scene);
    Text* level = scene.CreateObject("Level")->AddComponent<Text>();
    Text* title = scene.CreateObject("Title")->AddComponent<Text>();
    Text* plain = scene.CreateObject("Plain")->AddComponent<Text>();
    texts.Bind(level, "level.label", {{"level", "12"}});
    Localized(title, "continue.title");
    texts.Bind(plain, "home.play");
    texts.SetPlain(plain, "+150");
    EXPECT_EQ(level->text, "Level 12");
    EXPECT_EQ(texts.KeyOf(title), "continue.title");
    EXPECT_EQ(texts.KeyOf(plain), "");
    const std::pair<const char*, const char*> shown[] = {
        {"fr", "Niveau 12"}, {"es", "Nivel 12"}, {"pt_BR", "Nível 12"}, {"ru", "Уровень 12"}, {"de", "Level 12"}};
    for (const auto& [code, label] : shown) {
        texts.Choose(code);
        EXPECT_EQ(level->text, label) << code;
        EXPECT_EQ(plain->text, "+150") << "a plain text stays";
    }
    EXPECT_EQ(title->text, "Weiter?");
    scene.Destroy(title->gameObject());
    scene.Frame(0.016f);
    texts.Choose("it");  // the destroyed label is not written
    EXPECT_EQ(level->text, "Livello 12");
    texts.Choose("");
    EXPECT_EQ(level->text, "Level 12") << "no choice and no system locale: English";
}

TEST(TextChecks, MissingAndExtraKeysOtherParametersAndLackingGlyphsAreRefused) {
    tools::TableSet tables;
    std::string error;
    ASSERT_TRUE(tables["en"].Parse("a.one = One {n}\na.two = Two\n", error));
    ASSERT_TRUE(tables["fr"].Parse("a.one = Un {m}\na.three = Trois\n", error));
    ASSERT_TRUE(tables["ru"].Parse("a.one = Один {n}\na.two = Два\n", error));
    const std::vector<std::string> problems =
        tools::CheckTables(tables, [](char32_t c) { return c < 0x400 || c == U'Д' || c == U'в'; });
    const std::vector<std::string> expected{
        "fr: the key 'a.two' is missing",
        "fr: 'a.one' names other parameters than the English text",
        "fr: the key 'a.three' is not in the English table",
        "ru: 'a.one' holds U+41E, which the typeface lacks",
        "ru: 'a.one' holds U+434, which the typeface lacks",
        "ru: 'a.one' holds U+438, which the typeface lacks",
        "ru: 'a.one' holds U+43D, which the typeface lacks",
        "ru: 'a.two' holds U+430, which the typeface lacks",
    };
    for (const std::string& e : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), e), problems.end()) << e;
    EXPECT_EQ(problems.size(), expected.size());
}

#ifdef MARLOWIN_MAKE_FONT_ATLAS
// make-content stops on a text the typeface cannot show, and writes no atlas.
TEST(TextChecks, TheAtlasToolFailsOnACharacterTheTypefaceLacks) {
    TempFolder folder;
    for (const std::string_view code : kLanguages) {
        std::ifstream in(kContent + "/Texts/" + std::string(code) + ".txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (code == "it") text += "\n# a slip of the keyboard\n";
        if (code == "it") text.replace(text.find("Livello {level}"), 15, "Livello {level} \u6f22");
        folder.Write(std::string(code) + ".txt", text);
    }
    const fs::path out = folder.path / "atlas";
    const fs::path log = folder.path / "log";
    const std::string command = std::string("'") + MARLOWIN_MAKE_FONT_ATLAS + "' --font '" + kContent +
                                "/fonts/Comfortaa-Bold.ttf' --texts '" + (folder.path / "Texts").string() +
                                "' --out '" + out.string() + "' >/dev/null 2>'" + log.string() + "'";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("it: 'level.label' holds U+6F22, which the typeface lacks"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(out.string() + ".png"));
}
#endif

}  // namespace
}  // namespace mw
