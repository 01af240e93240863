// The puzzle pictures' canvas finds what a recipe left unpainted: a band between two layers, even
// half a pixel wide, or a place only a faint veil was laid on. (make-puzzles refuses to write a
// picture with such pixels; the content regeneration runs it on all twelve.)
#include "Canvas.h"

#include <gtest/gtest.h>

namespace mw::puzzles {
namespace {

TEST(PuzzleCanvas, CountsThePixelsNoLayerPainted) {
    struct Case {
        const char* what;
        void (*paint)(Canvas&);
        int unpainted;
    };
    const Case cases[] = {
        {"one gradient over all", [](Canvas& c) { c.VerticalGradient(0, 20, {0, 0, 0}, {200, 200, 255}); }, 0},
        {"a band of four rows between two layers",
         [](Canvas& c) {
             c.VerticalGradient(0, 8, {10, 20, 30}, {40, 50, 60});
             c.Hill(12, 0, 20, 0, {90, 90, 90});
         },
         4 * 20},
        {"half a pixel short", [](Canvas& c) { c.VerticalGradient(0, 19.5, {0, 0, 0}, {1, 1, 1}); }, 20},
        {"a faint veil where the sky should be",
         [](Canvas& c) {
             c.VerticalGradient(10, 20, {30, 30, 30}, {60, 60, 60});
             c.Haze(0, 10, {255, 255, 255}, 0.3, 0.3);
         },
         10 * 20},
        {"a shape that fills the rest",
         [](Canvas& c) {
             c.VerticalGradient(0, 10, {30, 30, 30}, {60, 60, 60});
             c.Rect(0, 10, 20, 20, {1, 2, 3});
         },
         0},
    };
    for (const Case& k : cases) {
        Canvas canvas(20);
        k.paint(canvas);
        EXPECT_EQ(canvas.UnpaintedPixels(), k.unpainted) << k.what;
    }
}

}  // namespace
}  // namespace mw::puzzles
