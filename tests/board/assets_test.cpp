// The assets layer: names that stay inside the content folder, found and missing files.
#include "platform/assets/Assets.h"

#include "BoardFixture.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Checks the naming rule of the assets layer on its own and then through real loads. IsSafeName is
// run over a table of names, and the second test shows how a refused name, a missing file and an
// unreadable entry come back as different statuses instead of exceptions.
TEST(Assets, NamesMustStayInsideTheContentFolder) {
    // Dots are refused only when they make up a whole path part, which is why "a..b/c" passes and
    // "Catalogue/.." does not. Empty parts, from a doubled or a trailing slash, are refused as
    // well.
    const std::pair<const char*, bool> cases[] = {
        {"Catalogue/Levels", true},
        {"Shapes/Shape131", true},
        {"a", true},
        {"a..b/c", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret", false},
        {"Catalogue/../../secret", false},
        {"Catalogue/..", false},
        {"./Levels", false},
        {"Catalogue//Levels", false},
        {"Catalogue/", false},
        {"Catalogue\\..\\x", false},
        {"C:/x", false},
        {"a\nb", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(Assets::IsSafeName(name), safe) << name;
    // The explicit length keeps the zero byte in the view; as a plain C string the name would end
    // after "a" and pass.
    EXPECT_FALSE(Assets::IsSafeName(std::string_view("a\0b", 3)));
}

TEST(Assets, LoadsTextAndBytesAndReportsWhatIsMissing) {
    test::ContentFolder content;
    content.Write("Catalogue/Levels.txt", "line 1\r\nline 2\n");
    content.Write("blob.bin", std::string("\x00\x01\xff", 3));
    content.Write("outside.txt", "secret");
    const Assets assets(content.dir() + "/");  // a trailing slash is fine
    const Assets inner((content.path() / "Catalogue").string());

    const AssetData text = assets.LoadText("Catalogue/Levels");
    ASSERT_TRUE(text.ok());
    // Text comes back as stored, with the carriage return still in it.
    EXPECT_EQ(text.bytes, "line 1\r\nline 2\n");
    const AssetData bytes = assets.LoadBytes("blob.bin");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.bytes, std::string("\x00\x01\xff", 3));

    EXPECT_EQ(assets.LoadText("Catalogue/Missing").status, AssetStatus::NotFound);
    EXPECT_EQ(assets.LoadBytes("Catalogue/Levels").status, AssetStatus::NotFound) << "bytes take the full name";
    // outside.txt does exist one folder up, so BadName shows that the name was refused before any
    // lookup.
    EXPECT_EQ(inner.LoadText("../outside").status, AssetStatus::BadName);
    EXPECT_EQ(assets.LoadBytes((content.path() / "blob.bin").string()).status, AssetStatus::BadName);
    EXPECT_EQ(assets.LoadBytes("Catalogue").status, AssetStatus::ReadError) << "a folder is not an asset";

    content.Write("empty.txt", "");
    const AssetData empty = assets.LoadText("empty");
    // An empty file is a successful load, so callers must test ok() and not whether bytes is
    // empty.
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());
}

}  // namespace
}  // namespace mw
