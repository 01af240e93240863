// The picture check's measures on small drawn fixtures, and the check itself on the shipped pictures.
#include "Look.h"
#include "PictureCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace pic = mw::pictures;

// A 128 × 128 picture: a filled disc of one colour, or a bar across the middle.
pic::Image Disc(std::uint8_t r, std::uint8_t g, std::uint8_t b, double radius = 50) {
    pic::Image image{128, 128, std::vector<std::uint8_t>(128 * 128 * 4, 0)};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            if ((x - 63.5) * (x - 63.5) + (y - 63.5) * (y - 63.5) > radius * radius) continue;
            std::uint8_t* p = &image.rgba[static_cast<size_t>((y * 128 + x) * 4)];
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    return image;
}

pic::Image Bar(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    pic::Image image{128, 128, std::vector<std::uint8_t>(128 * 128 * 4, 0)};
    for (int y = 54; y < 74; ++y)
        for (int x = 6; x < 122; ++x) {
            std::uint8_t* p = &image.rgba[static_cast<size_t>((y * 128 + x) * 4)];
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    return image;
}

pic::CheckInput Input(std::vector<pic::Image> images) {
    pic::CheckInput in;
    pic::ItemSet set{1, "set", {}};
    for (size_t i = 0; i < images.size(); ++i) {
        in.names.push_back("item" + std::to_string(i));
        in.pictures.push_back(pic::AtPlaySize(images[i]));
        set.items.push_back(static_cast<int>(i));
    }
    in.sets.push_back(set);
    return in;
}

TEST(PictureCheck, RedAndGreenDiscsPartOnlyForNormalVision) {
    const pic::CheckInput in = Input({Disc(220, 40, 40), Disc(40, 160, 40), Bar(220, 40, 40)});
    const pic::PlayPicture red = in.pictures[0], green = in.pictures[1], bar = in.pictures[2];
    EXPECT_DOUBLE_EQ(pic::OutlineOverlap(red, red), 1.0);
    EXPECT_GT(pic::OutlineOverlap(red, green), 0.95);
    EXPECT_LT(pic::OutlineOverlap(red, bar), 0.4);
    // Far apart with normal vision, close with a red-green deficiency.
    EXPECT_GT(pic::ColourDistance(red, green, pic::Vision::Normal), 60);
    EXPECT_LT(pic::ColourDistance(red, green, pic::Vision::Deuteranopia), pic::kColourDistance);
    const pic::PairFigures discs = pic::ComparePair(in, 0, 1, true);
    EXPECT_TRUE(discs.Confusable()) << discs.distance;
    EXPECT_NE(discs.vision, pic::Vision::Normal);
    EXPECT_FALSE(pic::ComparePair(in, 0, 2, true).Confusable()) << "a bar and a disc differ in outline";
    // Blue against yellow stays apart for both deficiencies.
    const pic::CheckInput by = Input({Disc(40, 60, 220), Disc(240, 220, 40)});
    EXPECT_FALSE(pic::ComparePair(by, 0, 1, true).Confusable());
}

TEST(PictureCheck, PalePictureFadesUntilOutlined) {
    // A small pale disc: radius 20 at 128, so that a ring of 5 pixels is a third of what shows.
    const pic::Image milk = Disc(246, 246, 240, 20);
    EXPECT_LT(pic::MeasurePale(pic::AtPlaySize(milk), 0).share, pic::kStandOutShare);
    EXPECT_GT(pic::MeasurePale(pic::AtPlaySize(Disc(200, 40, 40)), 0).share, 0.9);
    const pic::Image ringed = pic::Outlined(milk, 5, 70, 62, 60);
    EXPECT_GE(pic::MeasurePale(pic::AtPlaySize(ringed), 0).share, pic::kStandOutShare);
    // The ring lies outside the picture: the disc's own pixels are unchanged.
    EXPECT_EQ(ringed.rgba[(64 * 128 + 64) * 4], milk.rgba[(64 * 128 + 64) * 4]);
    EXPECT_EQ(ringed.rgba[(64 * 128 + 41) * 4 + 3], 255) << "the ring lies just outside the disc";
    EXPECT_EQ(ringed.rgba[(64 * 128 + 36) * 4 + 3], 0) << "and no wider than its radius";
    EXPECT_EQ(ringed.rgba[3], 0) << "the corners stay transparent";
}

TEST(PictureCheck, ReportFailsOnAConfusablePairOrAPalePicture) {
    const pic::CheckInput good = Input({Disc(220, 40, 40), Bar(40, 60, 220)});
    EXPECT_TRUE(pic::CheckPictures(good).Passed());
    EXPECT_FALSE(pic::CheckPictures(Input({Disc(220, 40, 40), Disc(40, 160, 40)})).Passed());
    EXPECT_FALSE(pic::CheckPictures(Input({Disc(220, 40, 40), Disc(250, 250, 250)})).Passed());
    // Pictures of two sets are compared only when a shape draws from both.
    pic::CheckInput two = Input({Disc(220, 40, 40), Disc(40, 160, 40)});
    two.sets = {{1, "a", {0}}, {2, "b", {1}}};
    EXPECT_TRUE(pic::CheckPictures(two).Passed());
    two.boards.insert({1, 2});
    const pic::CheckReport shared = pic::CheckPictures(two);
    EXPECT_FALSE(shared.Passed());
    EXPECT_EQ(shared.setPairs, 1);
    EXPECT_NE(pic::FormatReport(two, shared).find("CONFUSABLE item0 / item1"), std::string::npos);
}

#ifdef MARLOWIN_PICTURE_CHECK
TEST(PictureCheck, ShippedPicturesPass) {
    const std::string command = std::string("'") + MARLOWIN_PICTURE_CHECK + "' --content '" + MARLOWIN_SOURCE_DIR +
                                "/content' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "picture-check fails on the shipped content";
}
#endif

}  // namespace
