// What a filled image shows for each fill method and origin, and the aspect-preserving rectangle.

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(ImageTest, FillShowsThePartTheAmountAndOriginSay) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        // A plain int because its meaning depends on the method: a side for the straight fills, a
        // starting direction for the radial one.
        int origin;
        bool clockwise;
        float amount;
        // Runs from 0 to 1 with v upward: a fill from the bottom by 0.5 shows v 0.4, one from the
        // top does not.
        glm::vec2 uv;
        bool shown;
    };
    using M = Image::FillMethod;
    // A radial 0.3 is 108 degrees. From the top clockwise, (0.9, 0.6) lies at about 76 degrees and
    // is shown, (0.1, 0.6) at about 284 is not. The overfull point lies at about 353 degrees, so
    // only a full circle shows it.
    const Case cases[] = {
        {"horizontal from left, inside", M::Horizontal, Image::Left, true, 0.25f, {0.2f, 0.9f}, true},
        {"horizontal from left, beyond", M::Horizontal, Image::Left, true, 0.25f, {0.3f, 0.1f}, false},
        {"horizontal from right", M::Horizontal, Image::Right, true, 0.25f, {0.8f, 0.5f}, true},
        {"horizontal from right, left side", M::Horizontal, Image::Right, true, 0.25f, {0.7f, 0.5f}, false},
        {"vertical from bottom", M::Vertical, Image::Bottom, true, 0.5f, {0.9f, 0.4f}, true},
        {"vertical from top", M::Vertical, Image::Top, true, 0.5f, {0.1f, 0.4f}, false},
        // Radial from the top, clockwise: a quarter reaches the right edge, not the left.
        {"radial top cw, right", M::Radial360, Image::Origin360Top, true, 0.3f, {0.9f, 0.6f}, true},
        {"radial top cw, left", M::Radial360, Image::Origin360Top, true, 0.3f, {0.1f, 0.6f}, false},
        {"radial top ccw, left", M::Radial360, Image::Origin360Top, false, 0.3f, {0.1f, 0.6f}, true},
        {"radial bottom cw, left", M::Radial360, Image::Origin360Bottom, true, 0.3f, {0.1f, 0.4f}, true},
        {"radial left cw, top", M::Radial360, Image::Origin360Left, true, 0.3f, {0.4f, 0.9f}, true},
        {"radial right cw, bottom", M::Radial360, Image::Origin360Right, true, 0.3f, {0.6f, 0.1f}, true},
        {"radial half misses the far side", M::Radial360, Image::Origin360Top, true, 0.5f, {0.2f, 0.5f}, false},
        {"empty", M::Horizontal, Image::Left, true, 0.0f, {0.0f, 0.5f}, false},
        {"overfull counts as full", M::Radial360, Image::Origin360Top, true, 1.5f, {0.45f, 0.9f}, true},
        {"negative counts as empty", M::Vertical, Image::Bottom, true, -1.0f, {0.5f, 0.0f}, false},
    };
    // One image serves all cases, so each round sets every fill field.
    Image image;
    image.type = Image::Type::Filled;
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        EXPECT_EQ(image.FillShows(c.uv), c.shown) << c.name;
    }
    image.type = Image::Type::Simple;
    // An amount of 0 would hide everything if the type were still Filled.
    image.fillAmount = 0.0f;
    EXPECT_TRUE(image.FillShows({0.5f, 0.5f})) << "only a filled image is cut";
}

TEST(ImageTest, PreserveAspectFitsTheSpriteAlongThePivot) {
    Image image;
    const Rect box{-100, -50, 200, 100};
    EXPECT_EQ(image.DrawRect(box, {0.5f, 0.5f}, {10, 10}).width, 200) << "stretched unless asked";
    image.preserveAspect = true;
    // The scale is the smaller of 200/10 and 100/10, so the sprite becomes 100 x 100. Half of the
    // spare 100 in width goes to the left: -100 + 50 = -50.
    const Rect centred = image.DrawRect(box, {0.5f, 0.5f}, {10, 10});
    EXPECT_FLOAT_EQ(centred.x, -50);
    EXPECT_FLOAT_EQ(centred.width, 100);
    EXPECT_FLOAT_EQ(centred.height, 100);
    // Pivot x 0 puts all the spare width on the right, so the left edges meet.
    const Rect left = image.DrawRect(box, {0, 0.5f}, {10, 10});
    EXPECT_FLOAT_EQ(left.x, -100);
    // Now the width limits: scale 5 gives 200 x 50, and pivot y 1 puts the spare 50 below, so y is
    // -50 + 50 = 0.
    const Rect wide = image.DrawRect(box, {0.5f, 1}, {40, 10});
    EXPECT_FLOAT_EQ(wide.width, 200);
    EXPECT_FLOAT_EQ(wide.height, 50);
    EXPECT_FLOAT_EQ(wide.y, 0);
    // A zero width has no usable aspect, so the whole box is kept even with preserveAspect on.
    EXPECT_FLOAT_EQ(image.DrawRect(box, {0.5f, 0.5f}, {0, 10}).width, 200) << "no sprite size yet";
}

}  // namespace
}  // namespace mw
