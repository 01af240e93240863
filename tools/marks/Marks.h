// The picture assist's marks: small shapes that differ in outline (circle, triangle, square,
// diamond, star, cross, heart, moon, ...), drawn from their distance functions, each a dark shape
// inside a white rim inside a thin dark line, so that it reads on a light face and on a dark
// picture alike and without any colour.
#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace mw::marks {

// Side of a mark in pixels: the size of the cube pictures, as marks share their texture array.
inline constexpr int kMarkSize = pictures::kPictureSize;

// The names of the marks in their order; mark i is written as Mark<i+1, two digits>.png.
const std::vector<std::string>& MarkNames();

// Signed distance from (x, y) (units of half the mark, y up, centre 0) to mark `index`'s shape:
// negative inside.
double MarkDistance(int index, double x, double y);

// The mark drawn at kMarkSize, antialiased; straight RGBA.
pictures::Image DrawMark(int index);

// The shape alone as a mask of kMarkSize x kMarkSize (1 inside, 0 outside), for comparing outlines.
std::vector<unsigned char> MarkMask(int index);

// Intersection over union of two masks.
double Overlap(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);

}  // namespace mw::marks
