// The pairs a player may have to tell apart on one board, and the pictures that fade into the face.
#include "PictureCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace mw::pictures {

// Measures which pictures a player could mix up and which fade into the cube face, then reports
// the result as text or as an enlarged sheet. CheckPictures drives the measuring: it gathers the
// pairs from the item sets and boards, passes each new pair to ComparePair and each picture to
// MeasurePale, and sorts both lists worst first. FormatReport relies on that order to know when to
// stop listing, and it needs the same input the report was made from, because the figures hold
// only item indices. ContactSheet works apart from the report, straight from the play-size
// pictures.
const std::vector<FaceColour>& FaceColours() {
    static const std::vector<FaceColour> faces = {
        {"white", {255, 255, 255}}, {"ivory", {250, 244, 228}}, {"pale grey", {226, 228, 232}},
        {"pale pink", {252, 222, 228}}, {"pale blue", {220, 234, 252}}, {"pale green", {222, 244, 226}},
        {"pale yellow", {252, 246, 204}}, {"lavender", {234, 226, 250}},
    };
    return faces;
}

// Takes the weaker of the two ratios, so a pair ranks high only when outline and colour are both
// close. Overlap 0.56 with distance 10 gives min(0.8, 1.5) = 0.8: the colours are too close, but
// the outlines still hold the pair apart. The 0.01 floor prevents a division by zero for equal
// mean colours.
double PairFigures::Nearness() const {
    return std::min(overlap / kOutlineOverlap, kColourDistance / std::max(distance, 0.01));
}

// Both a and b index in.pictures directly, with no range check here.
PairFigures ComparePair(const CheckInput& in, int a, int b, bool sameSet) {
    PairFigures f;
    f.a = a, f.b = b, f.sameSet = sameSet;
    // At a glance: 3 × 3 pixels of the play size as one, 12 × 12 in all; a stick leaning left and
    // one leaning right are the same kind of thing, so the second picture is also tried mirrored.
    const PlayPicture pa = Coarse(in.pictures[static_cast<size_t>(a)], 3);
    const PlayPicture straight = Coarse(in.pictures[static_cast<size_t>(b)], 3);
    const PlayPicture mirrored = Mirrored(straight);
    // The mirrored copy is used only when it overlaps strictly more, so a tie keeps the picture as
    // drawn. The overlap and the colour distance are then both taken from the same chosen copy.
    const bool mirror = OutlineOverlap(pa, mirrored) > OutlineOverlap(pa, straight);
    const PlayPicture& pb = mirror ? mirrored : straight;
    f.overlap = OutlineOverlap(pa, pb);
    // A start value far above real colour distances, so the first vision replaces it. The strict
    // comparison below keeps the earlier vision on a tie.
    f.distance = 1e9;
    for (Vision v : kVisions) {
        const double d = ColourDistance(pa, pb, v);
        if (d < f.distance) f.distance = d, f.vision = v;
    }
    return f;
}

// Keeps the worst case over every face and vision, so one bad combination is enough to make a
// picture pale. The kept face name points to a string literal in the static list and stays valid
// after the call.
PaleFigures MeasurePale(const PlayPicture& picture, int item) {
    // A share is at most 1, so starting at 2 lets the first measurement fill in the face and
    // vision.
    PaleFigures f{item, 2, "", Vision::Normal};
    for (const FaceColour& face : FaceColours())
        for (Vision v : kVisions) {
            const double share = StandsOut(picture, face.rgb, v, kClearDistance);
            if (share < f.share) f.share = share, f.face = face.name, f.vision = v;
        }
    return f;
}

CheckReport CheckPictures(const CheckInput& in) {
    CheckReport r;
    std::map<int, const ItemSet*> byId;
    for (const ItemSet& s : in.sets) byId[s.id] = &s;
    std::set<std::pair<int, int>> setPairs;
    for (const std::vector<int>& board : in.boards)
        for (size_t i = 0; i < board.size(); ++i)
            for (size_t j = i + 1; j < board.size(); ++j)
                if (byId.count(board[i]) && byId.count(board[j]))
                    setPairs.insert({std::min(board[i], board[j]), std::max(board[i], board[j])});
    r.setPairs = static_cast<int>(setPairs.size());
    std::set<std::pair<int, int>> done;
    const auto add = [&](int a, int b, bool sameSet) {
        if (a == b || !done.insert({std::min(a, b), std::max(a, b)}).second) return;
        r.pairs.push_back(ComparePair(in, std::min(a, b), std::max(a, b), sameSet));
    };
    for (const ItemSet& s : in.sets)
        for (size_t i = 0; i < s.items.size(); ++i)
            for (size_t j = i + 1; j < s.items.size(); ++j) add(s.items[i], s.items[j], true);
    for (const auto& [x, y] : setPairs)
        for (int a : byId[x]->items)
            for (int b : byId[y]->items) add(a, b, false);
    for (size_t i = 0; i < in.reds.size(); ++i)
        for (size_t j = i + 1; j < in.reds.size(); ++j) {
            add(in.reds[i], in.reds[j], false);
            for (PairFigures& p : r.pairs)
                if (p.a == std::min(in.reds[i], in.reds[j]) && p.b == std::max(in.reds[i], in.reds[j])) p.reds = true;
        }
    std::sort(r.pairs.begin(), r.pairs.end(),
              [](const PairFigures& p, const PairFigures& q) { return p.Nearness() > q.Nearness(); });
    for (size_t i = 0; i < in.pictures.size(); ++i) r.pale.push_back(MeasurePale(in.pictures[i], static_cast<int>(i)));
    std::sort(r.pale.begin(), r.pale.end(), [](const PaleFigures& p, const PaleFigures& q) { return p.share < q.share; });
    return r;
}

// An empty report passes, since there is nothing in it to fail.
bool CheckReport::Passed() const {
    return std::none_of(pairs.begin(), pairs.end(), [](const PairFigures& p) { return p.Confusable(); }) &&
           std::none_of(pale.begin(), pale.end(), [](const PaleFigures& p) { return p.share < kStandOutShare; });
}

std::string FormatReport(const CheckInput& in, const CheckReport& report, bool all) {
    std::string out;
    char line[256];
    int within = 0, confusable = 0, pale = 0;
    for (const PairFigures& p : report.pairs) within += p.sameSet, confusable += p.Confusable();
    for (const PaleFigures& p : report.pale) pale += p.share < kStandOutShare;
    std::snprintf(line, sizeof line,
                  "picture-check: %zu pairs checked (%d within a set, %zu across the %d set pairs that share a board), "
                  "%d confusable; %zu pictures on %zu face colours, %d pale\n",
                  report.pairs.size(), within, report.pairs.size() - static_cast<size_t>(within), report.setPairs,
                  confusable, report.pale.size(), FaceColours().size(), pale);
    out += line;
    const auto name = [&](int i) { return in.names[static_cast<size_t>(i)].c_str(); };
    for (size_t i = 0; i < report.pairs.size() && (all || i < 5 || report.pairs[i].Confusable()); ++i) {
        const PairFigures& p = report.pairs[i];
        std::snprintf(line, sizeof line, "  %s %s / %s: outline overlap %.2f, colour distance %.1f (%s)%s\n",
                      p.Confusable() ? "CONFUSABLE" : (i == 0 ? "closest" : "next"), name(p.a), name(p.b), p.overlap,
                      p.distance, VisionName(p.vision), p.sameSet ? ", same set" : (p.reds ? ", both red" : ", shared board"));
        out += line;
    }
    for (size_t i = 0; i < report.pale.size() && (all || i < 3 || report.pale[i].share < kStandOutShare); ++i) {
        const PaleFigures& p = report.pale[i];
        std::snprintf(line, sizeof line, "  %s %s: %.0f %% of it differs clearly from a %s face (%s)\n",
                      p.share < kStandOutShare ? "PALE" : "palest", name(p.item), 100 * p.share, p.face,
                      VisionName(p.vision));
        out += line;
    }
    return out;
}

// Each item takes a column of 54 × 3 = 162 pixels, so a set of 10 gives a sheet of 1620 × 486.
Image ContactSheet(const CheckInput& in, const ItemSet& set) {
    constexpr int kFace = 54, kZoom = 3;
    const int columns = static_cast<int>(set.items.size());
    const int w = columns * kFace, h = 3 * kFace;
    Image sheet{w * kZoom, h * kZoom, std::vector<std::uint8_t>(static_cast<size_t>(w * h * kZoom * kZoom * 4), 255)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < columns; ++col) {
            const PlayPicture& p = in.pictures[static_cast<size_t>(set.items[static_cast<size_t>(col)])];
            for (int y = 0; y < kFace; ++y)
                for (int x = 0; x < kFace; ++x) {
                    double c[3] = {255, 255, 255};
                    // Centres the picture on the face: at size 36 it starts (54 - 36) / 2 = 9
                    // pixels in, and a negative px or py means the face shows.
                    const int px = x - (kFace - p.size) / 2, py = y - (kFace - p.size) / 2;
                    if (x < 2 || y < 2) c[0] = c[1] = c[2] = 160;  // the gap between faces
                    else if (px >= 0 && py >= 0 && px < p.size && py < p.size) {
                        const size_t i = static_cast<size_t>(py * p.size + px);
                        for (int k = 0; k < 3; ++k) c[k] = p.alpha[i] * p.rgb[i][static_cast<size_t>(k)] + (1 - p.alpha[i]) * 255;
                    }
                    // The simulation runs after blending onto the white face, so half-covered edge
                    // pixels are converted as the mixed colour they show.
                    const Rgb8 seen = SeenRgb(c[0], c[1], c[2], kVisions[static_cast<size_t>(row)]);
                    for (int zy = 0; zy < kZoom; ++zy)
                        for (int zx = 0; zx < kZoom; ++zx) {
                            const int sx = (col * kFace + x) * kZoom + zx, sy = (row * kFace + y) * kZoom + zy;
                            std::uint8_t* q = &sheet.rgba[static_cast<size_t>((sy * sheet.width + sx) * 4)];
                            q[0] = seen.r, q[1] = seen.g, q[2] = seen.b, q[3] = 255;
                        }
                }
        }
    return sheet;
}

}  // namespace mw::pictures
