// Rectangle layout: anchors, pivots, sizes and offsets inside nested rectangles, the Transform the
// layout writes, and how a move made on the Transform or a change of the parent carries through.

#include "UiFixture.h"

namespace mw::testing {
namespace {

struct LayoutCase {
    const char* name;
    Layout layout;
    glm::vec2 worldMin;  // screen pixels on the overlay canvas
    glm::vec2 worldMax;
    glm::vec2 localPosition;  // the pivot in the panel's space
};

// The panel is 400 x 200, centred on a 1080 x 1920 canvas: it covers (340, 860) .. (740, 1060).
const LayoutCase kLayoutCases[] = {
    {"CentreDefault", {}, {490, 910}, {590, 1010}, {0, 0}},
    {"LowerLeftPivotCorner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}}, {350, 880}, {400, 910}, {-190, -80}},
    {"UpperRightInset", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}}, {695, 1015}, {735, 1055}, {195, 95}},
    {"StretchedShrunk", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {350, 880}, {730, 1040}, {0, 0}},
    {"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}}, {340, 1030}, {740, 1060}, {0, 100}},
    {"PivotAtCornerOfCentre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}}, {540, 960}, {640, 1060}, {0, 0}},
    {"StretchedPivotRightShifted", {{0, 0}, {1, 1}, {1, 0}, {10, 0}, {0, 0}}, {350, 860}, {750, 1060}, {210, -100}},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheElementInItsParent) {
    const LayoutCase& c = GetParam();
    RectTransform* panel = Element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    RectTransform* child = Element("Child", panel->transform(), c.layout);

    const auto corners = child->GetWorldCorners();
    ExpectNear(glm::vec2(corners[0]), c.worldMin);
    ExpectNear(glm::vec2(corners[1]), {c.worldMin.x, c.worldMax.y});
    ExpectNear(glm::vec2(corners[2]), c.worldMax);
    ExpectNear(glm::vec2(corners[3]), {c.worldMax.x, c.worldMin.y});
    ExpectNear(glm::vec2(child->transform()->localPosition()), c.localPosition);
    ExpectNear(child->rect().size(), c.worldMax - c.worldMin);
    ExpectNear(glm::vec2(child->WorldCenter()), (c.worldMin + c.worldMax) * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, NestedRectanglesFollowEachPivotAndOffsets) {
    // A panel whose pivot is its lower-left corner, a child inset by 10 on every side, and a
    // grandchild pinned to the child's lower-right corner.
    RectTransform* panel = Element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}});
    RectTransform* inset = Element("Inset", panel->transform(), {});
    inset->Stretch();
    inset->SetOffsetMin({10, 10});
    inset->SetOffsetMax({-10, -10});
    RectTransform* pin = Element("Pin", inset->transform(), {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 20}});

    ExpectNear(inset->sizeDelta(), {-20, -20});
    ExpectNear(inset->anchoredPosition(), {0, 0});
    const auto insetCorners = inset->GetWorldCorners();
    ExpectNear(glm::vec2(insetCorners[0]), {550, 970});
    ExpectNear(glm::vec2(insetCorners[2]), {930, 1150});
    const auto pinCorners = pin->GetWorldCorners();
    ExpectNear(glm::vec2(pinCorners[0]), {910, 970});
    ExpectNear(glm::vec2(pinCorners[2]), {930, 990});

    // Growing the panel carries the whole chain along at once.
    panel->SetSizeDelta({600, 200});
    ExpectNear(glm::vec2(pin->transform()->position()), {1130, 970});
}

TEST_F(UiTest, OffsetsAreTheCornersFromTheirAnchors) {
    RectTransform* panel = Element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    RectTransform* e = Element("E", panel->transform(), {{0, 0}, {1, 0.5f}, {0.25f, 0.75f}, {0, 0}, {0, 0}});
    e->SetOffsetMin({5, 15});
    e->SetOffsetMax({-25, 35});
    ExpectNear(e->offsetMin(), {5, 15});
    ExpectNear(e->offsetMax(), {-25, 35});
    // Anchors span x -200 .. 200 and y -100 .. 0 of the panel.
    const auto corners = e->GetWorldCorners();
    ExpectNear(glm::vec2(corners[0]), {340 + 5, 860 + 15});
    ExpectNear(glm::vec2(corners[2]), {740 - 25, 960 + 35});

    // A new pivot keeps the anchored position, so the rectangle moves round its pivot.
    const glm::vec2 before = e->anchoredPosition();
    e->SetPivot({0.5f, 0.5f});
    ExpectNear(e->anchoredPosition(), before);
    ExpectNear(e->rect().size(), {370, 120});

    // A bar's width set directly, whatever the anchors span (400 wide here).
    e->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 90);
    ExpectNear(e->rect().size(), {90, 120});
    ExpectNear(e->sizeDelta(), {-310, 20});
}

TEST_F(UiTest, AMoveOnTheTransformBecomesTheAnchoredPosition) {
    RectTransform* panel = Element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    RectTransform* e = Element("E", panel->transform(), {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {20, 20}});
    // A move tween writes the Transform directly, as a slide popup does.
    e->transform()->SetLocalPosition({100, 20, 3});
    ExpectNear(e->anchoredPosition(), {-100, -80});

    // The per-frame layout keeps the moved place, and the parent's next change keeps the offset
    // from the anchor rather than the old local position.
    scene.Frame(1.0f / 60.0f);
    ExpectNear(e->transform()->localPosition(), {100, 20, 3});
    panel->SetSizeDelta({600, 200});
    ExpectNear(e->transform()->localPosition(), {200, 20, 3});
    ExpectNear(e->anchoredPosition(), {-100, -80});

    // A set position wins over the move that came before it.
    e->transform()->SetLocalPosition({0, 0, 3});
    e->SetAnchoredPosition({-10, -10});
    ExpectNear(e->transform()->localPosition(), {290, 90, 3});
}

TEST_F(UiTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
    RectTransform* left = Element("Left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 200}});
    RectTransform* right = Element("Right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 200}});
    RectTransform* e = Element("E", left->transform(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 40}, {10, 10}});
    ExpectNear(glm::vec2(e->WorldCenter()), {30, 900});

    e->transform()->SetParent(right->transform(), true);
    ExpectNear(glm::vec2(e->WorldCenter()), {30, 900});

    e->transform()->SetParent(left->transform(), false);
    e->SetAnchoredPosition({30, 40});
    e->transform()->SetParent(right->transform(), false);
    ExpectNear(e->anchoredPosition(), {30, 40});
    ExpectNear(glm::vec2(e->WorldCenter()), {880 + 30, 860 + 40});
}

TEST_F(UiTest, AScreenResizeRelaysTheCanvasOut) {
    RectTransform* corner = Element("Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    ExpectNear(glm::vec2(corner->GetWorldCorners()[2]), {1080, 1920});
    scene.screen().SetSize(540, 960);  // scale 0.5: still 1080 x 1920 canvas units
    scene.Frame(1.0f / 60.0f);
    ExpectNear(glm::vec2(corner->transform()->position()), {540, 960});
    ExpectNear(glm::vec2(corner->GetWorldCorners()[0]), {490, 910});
}

}  // namespace
}  // namespace mw::testing
