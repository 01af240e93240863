// The look-alike and contrast rules of the cube pictures, on pictures already at play size.
#pragma once

#include "Look.h"

#include <set>
#include <string>
#include <vector>

namespace mw::pictures {

// Two pictures are confusable when their outlines overlap this much at play size and their mean
// colours lie closer than kColourDistance with some colour vision.
inline constexpr double kOutlineOverlap = 0.70;
inline constexpr double kColourDistance = 15.0;
// A picture pixel differs clearly from the face at this ΔE; a picture must differ clearly over at
// least kStandOutShare of its area on every face colour, with every colour vision.
inline constexpr double kClearDistance = 20.0;
inline constexpr double kStandOutShare = 0.25;

struct FaceColour {
    const char* name;
    Rgb8 rgb;
};
// The face colours a picture must stand out on: the plain face and the light tints a skin may give it.
const std::vector<FaceColour>& FaceColours();

struct ItemSet {
    int id = 0;
    std::string name;
    std::vector<int> items;  // 0-based item indices
};

struct CheckInput {
    std::vector<std::string> names;       // per item
    std::vector<PlayPicture> pictures;    // per item, at play size
    std::vector<ItemSet> sets;
    std::set<std::vector<int>> boards;    // item set ids that one shape record draws from together
    std::vector<int> reds;                // items held apart pairwise wherever they are (0-based)
};

struct PairFigures {
    int a = 0, b = 0;
    double overlap = 0;
    double distance = 0;  // the smallest over the colour visions
    Vision vision = Vision::Normal;
    bool sameSet = false;
    bool reds = false;  // a pair of the red pictures, checked whatever the boards
    // How near the pair comes to being confusable: at least 1 on both measures means it is.
    double Nearness() const;
    bool Confusable() const { return overlap >= kOutlineOverlap && distance < kColourDistance; }
};

struct PaleFigures {
    int item = 0;
    double share = 0;  // the smallest share over faces and visions
    const char* face = "";
    Vision vision = Vision::Normal;
};

struct CheckReport {
    int setPairs = 0;                 // pairs of item sets that share a board
    std::vector<PairFigures> pairs;   // every pair of pictures checked, nearest first
    std::vector<PaleFigures> pale;    // every picture, palest first
    bool Passed() const;
};

PairFigures ComparePair(const CheckInput& in, int a, int b, bool sameSet);
PaleFigures MeasurePale(const PlayPicture& picture, int item);
CheckReport CheckPictures(const CheckInput& in);
// `all` lists every pair and picture, not only the failing ones and the nearest few.
std::string FormatReport(const CheckInput& in, const CheckReport& report, bool all = false);
// One item set at play size on the plain face: a row per colour vision, enlarged three times.
Image ContactSheet(const CheckInput& in, const ItemSet& set);

}  // namespace mw::pictures
