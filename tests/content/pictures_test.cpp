// Checks the committed cube items, their pictures and the cube item sets as the game reads them:
// three header lines skipped by position, records split at ',' and lists at '|'.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kContent = std::filesystem::path(MARLOWIN_SOURCE_DIR) / "content";

// A file that cannot be opened gives an empty string instead of an error; Records turns that into
// a failed expectation. Binary mode keeps any '\r' in the text for the later checks.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Empty parts are kept, so n separators give n + 1 parts: "a||b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        // For the last part end is npos, and substr cuts the oversized count down to what is left
        // of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Strict integer: the whole field must be digits, so a stray header line fails here.
int ToInt(const std::string& field) {
    size_t used = 0;
    // stoi stops at the first character that does not belong to the number: "12x" leaves used at 2
    // of 3 and is rejected below. It throws by itself on an empty field.
    const int value = std::stoi(field, &used);
    if (used != field.size()) throw std::invalid_argument("not an integer: " + field);
    return value;
}

// The records of a catalogue file: lines after the first three, blank lines skipped.
std::vector<std::vector<std::string>> Records(const std::string& file) {
    const std::string text = ReadAll(kContent / "Catalogue" / file);
    // An ASSERT cannot be used in a function that returns a value, so the run goes on with no
    // records. A test that only loops over the items then fails through this line alone.
    EXPECT_FALSE(text.empty()) << file;
    const auto lines = Split(text, '\n');
    std::vector<std::vector<std::string>> records;
    // With fewer than four lines the loop does not run. A newline at the end of the file leaves an
    // empty last part, which is skipped.
    for (std::size_t i = 3; i < lines.size(); ++i)
        if (!lines[i].empty()) records.push_back(Split(lines[i], ','));
    return records;
}

struct Item {
    int id;
    std::string icon_name;
};

std::vector<Item> CubeItems() {
    std::vector<Item> items;
    for (const auto& fields : Records("CubeItems.txt")) {
        // Checked before the fields are indexed. The exception leaves the test body, and gtest
        // reports it as a failure.
        if (fields.size() < 2) throw std::invalid_argument("cube item record with fewer than two fields");
        items.push_back({ToInt(fields[0]), fields[1]});
    }
    return items;
}

TEST(CubeItems, IdsFollowFileOrderAndIconNamesArePlainAndUnique) {
    const auto items = CubeItems();
    ASSERT_GE(items.size(), 40u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        EXPECT_EQ(item.id, static_cast<int>(i) + 1) << "the item value is the position, ids should agree";
        EXPECT_FALSE(item.icon_name.empty());
        EXPECT_EQ(item.icon_name.find('\r'), std::string::npos) << item.icon_name;
        // all_of holds for an empty name too, hence the separate check for emptiness above.
        EXPECT_TRUE(std::all_of(item.icon_name.begin(), item.icon_name.end(),
                                [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }))
            << item.icon_name;
        EXPECT_TRUE(names.insert(item.icon_name).second) << "duplicate icon name " << item.icon_name;
    }
}

TEST(CubeItems, EveryItemHasACentredPictureOnATransparentGround) {
    for (const Item& item : CubeItems()) {
        SCOPED_TRACE(item.icon_name);
        const auto path = kContent / "CubeItem" / "MaterialCube" / (item.icon_name + ".png");
        int width = 0, height = 0, channels = 0;
        const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
            stbi_load(path.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
        ASSERT_TRUE(pixels) << path << ": " << stbi_failure_reason();
        ASSERT_EQ(width, 128);
        ASSERT_EQ(height, 128);
        EXPECT_EQ(channels, 4) << "stored as RGBA";
        const auto alpha = [&](int x, int y) { return pixels.get()[(y * width + x) * 4 + 3]; };

        int opaque = 0, x0 = width, y0 = height, x1 = -1, y1 = -1;
        long covered = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                covered += alpha(x, y);
                if (alpha(x, y) > 128) ++opaque;
                if (alpha(x, y) == 0) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        EXPECT_GT(opaque, width * height / 10) << "too little of the picture is visible";
        // No thin picture: every one weighs at least about a third of its square at play size.
        EXPECT_GE(static_cast<double>(covered) / (255.0 * width * height), 0.35) << "a thin picture";
        for (const auto& [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
            EXPECT_EQ(alpha(x, y), 0) << "corner " << x << "," << y;
        // A margin on every side, the same on opposite sides give or take the rounding of a pixel.
        EXPECT_GT(x0, 0);
        EXPECT_GT(y0, 0);
        EXPECT_LE(std::abs(x0 - (width - 1 - x1)), 1) << "off centre horizontally";
        EXPECT_LE(std::abs(y0 - (height - 1 - y1)), 1) << "off centre vertically";
    }
}

TEST(CubeItemSets, HaveTheAgreedIdsNamesAndSizesWithValidDistinctItems) {
    struct Expected {
        int id;
        const char* name;
        std::size_t size;
    };
    // The shape generator relies on these.
    const std::vector<Expected> expected = {{1, "fruit", 10},   {2, "animals", 12}, {3, "sweets", 10},
                                            {4, "toys", 8},     {5, "nature", 10},  {6, "vehicles", 8},
                                            {7, "sea", 8},      {8, "food", 10},    {9, "sports", 8},
                                            {10, "objects", 10}};
    const int itemCount = static_cast<int>(CubeItems().size());
    const auto records = Records("CubeItemSets.txt");
    // Both lists are walked with one index below, so a difference in length must end the test
    // here.
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& fields = records[i];
        SCOPED_TRACE(expected[i].name);
        ASSERT_GE(fields.size(), 3u);
        EXPECT_EQ(ToInt(fields[0]), expected[i].id);
        EXPECT_EQ(fields[1], expected[i].name);
        std::vector<int> values;
        for (const std::string& element : Split(fields[2], '|')) values.push_back(ToInt(element));
        EXPECT_EQ(values.size(), expected[i].size);
        // The sizes already match the table, so these two bounds hold the table itself to 6 to 12
        // items when it is edited.
        EXPECT_GE(values.size(), 6u);
        EXPECT_LE(values.size(), 12u);
        // Item values count from 1, as the ids do, so itemCount itself is still valid.
        for (const int v : values) EXPECT_TRUE(v >= 1 && v <= itemCount) << "item value " << v;
        EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), values.size()) << "an item twice in one set";
    }
}

}  // namespace
