// A scroll list drawn offscreen: content scrolled half way shows only inside its viewport (the
// rows above and below it are cut at its edges), and its rows are where the offset puts them.
#include "GlFixture.h"
#include "RenderFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiBuild.h"

namespace mw::testing {
namespace {

class ScrollRenderTest : public GlTest {};

TEST_F(ScrollRenderTest, ContentScrolledHalfWayIsClippedAtItsViewport) {
    RenderScene rs;
    rs.scene.SetContentDir(ContentDir());
    SceneObject* canvasObject = rs.scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->worldCamera = rs.camera;
    canvasObject->AddComponent<CanvasScaler>();  // half scale at 540 x 960
    rs.scene.FlushNewBehaviours();

    // A panel under the list, larger than it, so that its edges show where the clipping falls.
    Image* panel = ui::Element(rs.scene, "Panel", canvasObject->transform(), {0, 0}, {900, 1400})
                       ->gameObject()->AddComponent<Image>();
    panel->color = {0.15f, 0.2f, 0.4f, 1};
    // 30 rows of 110, alternately red and green with a caption: 3300 tall in a 1000 tall viewport.
    ScrollView* list = ui::ScrollList(rs.scene, "List", canvasObject->transform(), {0, 0}, {800, 1000}, 3300);
    const glm::vec3 red{0.9f, 0.2f, 0.2f}, green{0.2f, 0.8f, 0.3f};
    for (int i = 0; i < 30; ++i) {
        RectTransform* row = ui::Element(rs.scene, "Row", list->content->transform(), {0, -55.0f - 110.0f * i}, {760, 110});
        row->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        auto* image = row->gameObject()->AddComponent<Image>();
        image->color = glm::vec4(i % 2 ? green : red, 1);
        ui::Label(rs.scene, "Caption", row->transform(), {0, 0}, {600, 80}, "LEVEL " + std::to_string(i + 1), 50,
                  {1, 1, 1, 1});
    }
    rs.scene.FlushNewBehaviours();
    list->SetNormalizedPosition({0, 0.5f});  // 1150 down: the viewport's edges cut rows 10 and 19
    rs.scene.Frame(1.0f / 60);
    backend().ReadScreen(rs.scene.screen());
    gl().Render(rs.scene, *rs.camera);
    ImageRgba img;
    ASSERT_TRUE(gl().ReadPixels(img));
    EXPECT_TRUE(gl().Screenshot((OutputDir() / "scroll_half_way.png").string()));
    EXPECT_EQ(list->offset(), glm::vec2(0, 1150));

    // Canvas units are half pixels; the viewport spans pixels 70 ... 470 across, 230 ... 730 up.
    auto at = [&](float canvasX, float canvasY) { return At(img, 270 + canvasX * 0.5f, 480 + canvasY * 0.5f); };
    const glm::vec3 panelColor{0.15f, 0.2f, 0.4f};
    // Left of the captions only the rows' colours show. Row 10 (red) spans 550 ... 440, cut at the
    // top edge (500); row 11 (green) lies whole below it; row 19 (green) spans -440 ... -550, cut
    // at the bottom edge (-500). Beyond the edges the panel shows.
    EXPECT_LT(Distance(at(-350, 470), red), 0.03f);
    EXPECT_LT(Distance(at(-350, 520), panelColor), 0.03f);
    EXPECT_LT(Distance(at(-350, 385), green), 0.03f);
    EXPECT_LT(Distance(at(-350, -470), green), 0.03f);
    EXPECT_LT(Distance(at(-350, -520), panelColor), 0.03f);
    // Captions are cut with their rows: row 10's shows below the edge and not above it; row 9's,
    // wholly above, not at all.
    auto whiteAcross = [&](float canvasY) {
        int n = 0;
        for (float x = -300; x < 300; x += 2) n += Distance(at(x, canvasY), glm::vec3(1)) < 0.15f;
        return n;
    };
    EXPECT_GT(whiteAcross(480), 10);
    EXPECT_EQ(whiteAcross(510), 0);
    EXPECT_EQ(whiteAcross(605), 0);
}

}  // namespace
}  // namespace mw::testing
