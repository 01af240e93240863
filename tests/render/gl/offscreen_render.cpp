// Frames drawn offscreen by the GL renderer: a 3x3x3 board under the play camera (cubes where the
// grid puts them, background between them), fading cubes blended, a missing picture drawn plain,
// and the user interface over the world. Each picture is written under the build folder to look at.
#include "GlFixture.h"
#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace mw::testing {
namespace {

class OffscreenRenderTest : public GlTest {
protected:
    ImageRgba Frame(RenderScene& rs, const std::string& file = "") {
        rs.scene.SetContentDir(ContentDir());
        rs.scene.Frame(1.0f / 60);
        backend().ReadScreen(rs.scene.screen());
        gl().Render(rs.scene, *rs.camera);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ImageRgba img;
        EXPECT_TRUE(gl().ReadPixels(img));
        if (!file.empty()) {
            EXPECT_TRUE(gl().Screenshot((OutputDir() / file).string()));
        }
        return img;
    }
    // The screen point of a world point.
    static glm::vec2 Screen(const RenderScene& rs, const glm::vec3& world) {
        return glm::vec2(rs.camera->WorldToScreenPoint(world));
    }
};

TEST_F(OffscreenRenderTest, BoardShowsCubesOnTheGridAndBackgroundBetween) {
    RenderScene empty;
    const ImageRgba background = Frame(empty);
    ASSERT_EQ(background.width, 540);
    ASSERT_EQ(background.height, 960);

    RenderScene rs;
    rs.FillBoard(3, 3, 3, {"banana", "anchor", "balloon", "avocado", "airplane", "alarm_clock"});
    const ImageRgba img = Frame(rs, "board_3x3x3.png");
    EXPECT_EQ(gl().stats().meshDrawCalls, 1);
    // The same board with blue faces under the pictures.
    RenderScene blue;
    blue.FillBoard(3, 3, 3, {"banana", "anchor", "balloon", "avocado", "airplane", "alarm_clock"});
    for (MeshRenderer* cube : blue.cubes) cube->sharedMaterials().front()->SetColor({0.30f, 0.45f, 0.95f, 1.0f});
    const ImageRgba recoloured = Frame(blue);

    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y);
            const glm::vec3 cell = RenderScene::CellPosition(3, 3, 3, x, y, 0);
            // Around the front face's centre the picture shows: not the background.
            const glm::vec2 c = Screen(rs, cell);
            float differs = 0;
            for (int dy = -6; dy <= 6; dy += 2)
                for (int dx = -6; dx <= 6; dx += 2)
                    differs = std::max(differs, Distance(At(img, c.x + dx, c.y + dy), At(background, c.x + dx, c.y + dy)));
            EXPECT_GT(differs, 0.2f);
            // The picture covers the flat face but a hairline; where it is clear the face shows its
            // own colour, lit: near white as the game's faces are, and blue on a blue face.
            const glm::vec2 lo = Screen(rs, cell + glm::vec3(-3.7f, -3.7f, -4.7f));
            const glm::vec2 hi = Screen(rs, cell + glm::vec3(3.7f, 3.7f, -4.7f));
            int face = 0;
            for (float y = std::min(lo.y, hi.y); y < std::max(lo.y, hi.y); y += 1.0f)
                for (float x = std::min(lo.x, hi.x); x < std::max(lo.x, hi.x); x += 1.0f) {
                    const glm::vec3 p = At(img, x, y), q = At(recoloured, x, y);
                    face += p.b > 0.8f && Distance(p, glm::vec3(p.r)) < 0.1f && q.b - q.r > 0.3f ? 1 : 0;
                }
            EXPECT_GT(face, 20);
            // Half-way to the next cell the gap runs through the whole board: background.
            const glm::vec2 g = Screen(rs, cell + glm::vec3(5, 0, 0));
            if (x < 2) {
                EXPECT_LT(Distance(At(img, g.x, g.y), At(background, g.x, g.y)), 0.06f);
            }
        }
    }
    // Well outside the board nothing is drawn.
    for (const glm::vec2 p : {glm::vec2(20, 20), glm::vec2(520, 940), Screen(rs, {0, 30, 0})})
        EXPECT_LT(Distance(At(img, p.x, p.y), At(background, p.x, p.y)), 0.01f);
}

// The background follows the camera's colour and the frame's size at once, and going back shows the
// first picture again.
TEST_F(OffscreenRenderTest, TheBackgroundFollowsTheCameraColourAndTheFrameSize) {
    RenderScene rs;
    const glm::vec4 first = rs.camera->backgroundColor;
    const ImageRgba a = Frame(rs);
    rs.camera->backgroundColor = {0.95f, 0.55f, 0.30f, 1.0f};
    const ImageRgba b = Frame(rs);
    rs.camera->backgroundColor = first;
    const ImageRgba again = Frame(rs);
    for (const glm::vec2 p : {glm::vec2(5, 5), glm::vec2(270, 480), glm::vec2(535, 955)}) {
        SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
        EXPECT_GT(Distance(At(a, p.x, p.y), At(b, p.x, p.y)), 0.2f);
        EXPECT_LT(Distance(At(a, p.x, p.y), At(again, p.x, p.y)), 0.005f);
    }
    // A smaller frame: the gradient spans it (the glow stays in its middle).
    rs.scene.screen().SetSize(270, 480);
    gl().Render(rs.scene, *rs.camera);
    ImageRgba small;
    ASSERT_TRUE(gl().ReadPixels(small));
    ASSERT_EQ(small.width, 270);
    EXPECT_LT(Distance(At(small, 135, 240), At(a, 270, 480)), 0.02f);
    EXPECT_LT(Distance(At(small, 2, 2), At(a, 4, 4)), 0.02f);
}

// Phones get an OpenGL ES 3.0 context: the same sources must build with their ES version line
// (this desktop GL accepts ES 3.00 shaders too).
TEST_F(OffscreenRenderTest, ShadersBuildAsGlslEs) {
    const std::pair<const char*, const char*> programs[] = {
        {kCubeVertex, kCubeFragment}, {kQuadVertex, kQuadFragment}, {kBackgroundVertex, kBackgroundFragment}};
    for (const auto& [vs, fs] : programs) {
        const GlProgram p = BuildProgram("es", vs, fs, true);
        EXPECT_NE(p.id, 0u);
        if (p.id) glDeleteProgram(p.id);
    }
}

TEST_F(OffscreenRenderTest, FadingCubesBlendOverWhatIsBehind) {
    RenderScene empty;
    const ImageRgba background = Frame(empty);
    RenderScene opaqueScene;
    opaqueScene.AddCube({0, 0, 0}, nullptr);
    opaqueScene.scene.FlushNewBehaviours();
    const ImageRgba opaque = Frame(opaqueScene);

    RenderScene fading;
    MeshRenderer* cube = fading.AddCube({0, 0, 0}, nullptr);
    fading.scene.FlushNewBehaviours();
    RenderScene::MakeFading(cube, 0.4f);
    const ImageRgba blended = Frame(fading, "fading_cube.png");
    EXPECT_EQ(gl().stats().meshDrawCalls, 1);

    const glm::vec2 c = Screen(fading, {0, 0, -4.7f});
    const glm::vec3 b = At(background, c.x, c.y), o = At(opaque, c.x, c.y), f = At(blended, c.x, c.y);
    // 40% of the cube over 60% of the background.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[i], 0.4f * o[i] + 0.6f * b[i], 0.03f) << "channel " << i;
}

// Multisampled, the world's edges are smoothed against the background as much as against other
// cubes, and away from edges the frame is the plain one's: opaque cubes hide the background
// whatever their colour's alpha, and a fading cube blends over it as it does without samples.
TEST_F(OffscreenRenderTest, AMultisampledWorldKeepsItsEdgesSmoothOverTheBackground) {
    RenderScene rs;
    rs.board->transform()->SetLocalEulerAngles({-20, 25, 8});
    for (int x = -1; x <= 1; ++x) rs.AddCube({x * 10.0f, 0, 0}, RenderScene::Picture("banana"));
    auto halfAlpha = std::make_shared<Material>("HalfAlpha");
    halfAlpha->SetColor({0.30f, 0.45f, 0.95f, 0.5f});
    rs.AddCube({0, 25, 0}, halfAlpha)->SetSharedMaterials({halfAlpha, halfAlpha, halfAlpha});
    MeshRenderer* fading = rs.AddCube({0, -25, 0}, nullptr);
    rs.scene.FlushNewBehaviours();
    RenderScene::MakeFading(fading, 0.4f);
    rs.scene.SetContentDir(ContentDir());
    RenderScene empty;
    empty.scene.SetContentDir(ContentDir());

    SdlBackendOptions options;
    options.vsync = false;
    std::string error;
    options.antialiasing = SdlBackendOptions::Antialiasing::Off;
    std::unique_ptr<SdlBackend> plainBackend = SdlBackend::Create(options, error);
    options.antialiasing = SdlBackendOptions::Antialiasing::On;
    std::unique_ptr<SdlBackend> multiBackend = SdlBackend::Create(options, error);
    ASSERT_TRUE(plainBackend && multiBackend) << error;
    auto frameOf = [&](SdlBackend& b, RenderScene& scene, const std::string& picture) {
        b.MakeCurrent();
        b.renderer().Render(scene.scene, *scene.camera);
        ImageRgba img;
        EXPECT_TRUE(b.renderer().ReadPixels(img));
        if (!picture.empty()) {
            EXPECT_TRUE(b.renderer().Screenshot((OutputDir() / picture).string()));
        }
        return img;
    };
    const ImageRgba back = frameOf(*plainBackend, empty, "");
    const ImageRgba plain = frameOf(*plainBackend, rs, "edges_plain.png");
    const ImageRgba multi = frameOf(*multiBackend, rs, "edges_multisampled.png");
    const int samples = multiBackend->renderer().samples();
    multiBackend.reset();
    plainBackend.reset();
    backend().MakeCurrent();
    if (samples < 2) GTEST_SKIP() << "this GL has no multisampling";

    int flat = 0, flatApart = 0, outside = 0, rim = 0, rimSmoothed = 0;
    for (int y = 1; y + 1 < plain.height; ++y)
        for (int x = 1; x + 1 < plain.width; ++x) {
            const auto px = [](int v) { return static_cast<float>(v); };
            const glm::vec3 p = At(plain, px(x), px(y)), m = At(multi, px(x), px(y)), b = At(back, px(x), px(y));
            glm::vec3 lo = p, hi = p;
            bool besideWorld = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const glm::vec3 q = At(plain, px(x + dx), px(y + dy));
                    lo = glm::min(lo, q);
                    hi = glm::max(hi, q);
                    besideWorld = besideWorld || Distance(q, At(back, px(x + dx), px(y + dy))) > 0.15f;
                }
            // Inside a surface: the same colour with or without samples.
            if (glm::all(glm::lessThan(hi - lo, glm::vec3(0.02f)))) {
                ++flat;
                flatApart += Distance(m, p) > 0.03f ? 1 : 0;
            }
            // Anywhere: a mean of what the samples around the pixel show, never darker or lighter.
            outside += glm::any(glm::lessThan(m, lo - 0.05f)) || glm::any(glm::greaterThan(m, hi + 0.05f)) ? 1 : 0;
            // The background's side of the world's outline: some samples there fall on the world.
            if (Distance(p, b) < 0.01f && besideWorld) {
                ++rim;
                rimSmoothed += Distance(m, b) > 0.03f ? 1 : 0;
            }
        }
    const double pixels = static_cast<double>(plain.width) * plain.height;
    ASSERT_GT(flat, plain.width * plain.height / 2);
    EXPECT_LT(flatApart, flat / 1000) << "of " << flat << " pixels inside surfaces";
    EXPECT_LT(outside / pixels, 0.001) << outside << " pixels outside the colours around them";
    ASSERT_GT(rim, 300);
    EXPECT_GT(rimSmoothed, rim / 5) << "of " << rim << " background pixels on the world's outline";
}

// The picture array grows as more pictures are drawn; pictures already in it survive the move.
TEST_F(OffscreenRenderTest, PicturesSurviveTheArrayGrowing) {
    std::vector<std::string> icons;
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() + "/CubeItem/MaterialCube"))
        if (entry.path().extension() == ".png") icons.push_back(entry.path().stem().string());
    std::sort(icons.begin(), icons.end());
    ASSERT_GE(icons.size(), 90u);
    // Names no other test draws, more of them than the array's first size holds.
    RenderScene rs;
    MeshRenderer* first = rs.AddCube({0, 0, 0}, RenderScene::Picture(icons[40]));
    rs.scene.FlushNewBehaviours();
    const ImageRgba before = Frame(rs);
    for (size_t i = 0; i < 45; ++i)
        rs.AddCube({-40.0f + 10.0f * static_cast<float>(i % 9), 70.0f - 10.0f * static_cast<float>(i / 9), 0},
                   RenderScene::Picture(icons[41 + i]));
    rs.scene.FlushNewBehaviours();
    const ImageRgba after = Frame(rs, "many_pictures.png");
    float worst = 0;
    for (int dx = -20; dx <= 20; dx += 4)
        for (int dy = -20; dy <= 20; dy += 4) {
            const glm::vec2 c = Screen(rs, first->transform()->position() + glm::vec3(0, 0, -4.7f));
            worst = std::max(worst, Distance(At(before, c.x + dx, c.y + dy), At(after, c.x + dx, c.y + dy)));
        }
    EXPECT_LT(worst, 0.01f);
}

TEST_F(OffscreenRenderTest, AMissingPictureIsLoggedOnceAndDrawnPlain) {
    // The same cube with a picture material that names no texture: the plain face.
    RenderScene plainScene;
    auto plainFace = std::make_shared<Material>("Plain");
    plainFace->SetColor({0.5f, 0.8f, 0.9f, 1});
    plainScene.AddCube({0, 0, 0}, plainFace);
    plainScene.scene.FlushNewBehaviours();
    const ImageRgba plain = Frame(plainScene);

    LogCapture log;
    RenderScene rs;
    MaterialPtr missing = RenderScene::Picture("no_such_icon");
    missing->SetColor(plainFace->color());
    rs.AddCube({0, 0, 0}, missing);
    rs.scene.FlushNewBehaviours();
    Frame(rs);
    const ImageRgba img = Frame(rs);
    EXPECT_EQ(log.Count("no_such_icon"), 1);
    for (const glm::vec3 p : {glm::vec3(0, 0, -4.7f), glm::vec3(2, -2, -4.7f)}) {
        const glm::vec2 s = Screen(rs, p);
        EXPECT_LT(Distance(At(img, s.x, s.y), At(plain, s.x, s.y)), 0.01f);
    }
}

TEST_F(OffscreenRenderTest, InterfaceIsDrawnOverTheWorldWithGroupAlphaAndFill) {
    RenderScene rs;
    rs.FillBoard(3, 3, 3, {"banana", "anchor", "balloon"});
    SceneObject* canvasObject = rs.scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = rs.camera;
    canvasObject->AddComponent<CanvasScaler>();  // 1080 x 1920 reference: half scale at 540 x 960
    rs.scene.FlushNewBehaviours();

    auto element = [&](const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
        SceneObject* o = rs.scene.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return o;
    };
    // A rounded panel over the board, a label on it, a half-filled bar, and a hidden group.
    SceneObject* panel = element("Panel", canvasObject->transform(), {0, 600}, {800, 240});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->sprite = "ui/rounded";
    panelImage->color = {0.95f, 0.35f, 0.45f, 1};
    auto* label = element("Label", panel->transform(), {0, 0}, {760, 200})->AddComponent<Text>();
    label->text = "Level 12";
    label->fontSize = 110;
    label->alignment = TextAnchor::MiddleCenter;
    auto* bar = element("Bar", canvasObject->transform(), {0, -700}, {800, 60})->AddComponent<Image>();
    bar->sprite = "ui/pill";
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    bar->color = {0.2f, 0.7f, 0.4f, 1};
    SceneObject* hidden = element("Hidden", canvasObject->transform(), {0, 0}, {600, 600});
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    hidden->AddComponent<Image>()->color = {0, 0, 0, 1};
    rs.scene.FlushNewBehaviours();

    RenderScene plain;
    plain.FillBoard(3, 3, 3, {"banana", "anchor", "balloon"});
    const ImageRgba world = Frame(plain);
    const ImageRgba img = Frame(rs, "interface.png");

    // Canvas units are half pixels here; the canvas centre is the screen centre.
    auto px = [](glm::vec2 canvas) { return glm::vec2(270, 480) + canvas * 0.5f; };
    const glm::vec3 pink{0.95f, 0.35f, 0.45f};
    EXPECT_LT(Distance(At(img, px({-350, 600}).x, px({-350, 600}).y), pink), 0.02f);
    // The rounded corner leaves the very corner of the panel's rectangle to what is behind.
    const glm::vec2 corner = px({-399, 719});
    EXPECT_LT(Distance(At(img, corner.x, corner.y), At(world, corner.x, corner.y)), 0.02f);
    // The label: some pixels across its middle are the text's white.
    int white = 0;
    for (int x = 150; x < 390; ++x) white += Distance(At(img, static_cast<float>(x), px({0, 600}).y + 2), glm::vec3(1)) < 0.1f;
    EXPECT_GT(white, 10);
    // The bar is filled from the left to its middle.
    const glm::vec3 green{0.2f, 0.7f, 0.4f};
    EXPECT_LT(Distance(At(img, px({-200, -700}).x, px({-200, -700}).y), green), 0.02f);
    EXPECT_LT(Distance(At(img, px({200, -700}).x, px({200, -700}).y), At(world, px({200, -700}).x, px({200, -700}).y)), 0.02f);
    // The group at alpha 0 hides its black square over the board's centre.
    EXPECT_LT(Distance(At(img, 270, 480), At(world, 270, 480)), 0.02f);
}

// A picture from content/ as an interface sprite, kept to its shape inside a wide rectangle; a
// sprite that is not there is logged once and drawn as a plain rectangle of the image's colour.
TEST_F(OffscreenRenderTest, InterfacePicturesKeepTheirShapeAndMissingOnesArePlain) {
    LogCapture log;
    RenderScene rs;
    SceneObject* canvasObject = rs.scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;  // canvas units are pixels
    rs.scene.FlushNewBehaviours();
    auto image = [&](glm::vec2 pos, glm::vec2 size, const std::string& sprite) {
        SceneObject* o = rs.scene.CreateObject(sprite, canvasObject->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* img = o->AddComponent<Image>();
        img->sprite = sprite;
        return img;
    };
    image({0, 200}, {300, 100}, "CubeItem/MaterialCube/banana")->preserveAspect = true;
    image({0, -200}, {200, 100}, "UI/NoSuchButton")->color = {0.3f, 0.5f, 0.9f, 1};
    rs.scene.FlushNewBehaviours();
    RenderScene plain;
    const ImageRgba behind = Frame(plain);
    Frame(rs);
    const ImageRgba img = Frame(rs, "interface_pictures.png");

    // The square picture covers the middle 100 pixels of the 300-pixel rectangle only.
    float picture = 0;
    for (int dx = -30; dx <= 30; dx += 3)
        for (int dy = -30; dy <= 30; dy += 3)
            picture = std::max(picture, Distance(At(img, 270.0f + dx, 680.0f + dy), At(behind, 270.0f + dx, 680.0f + dy)));
    EXPECT_GT(picture, 0.3f);
    for (const float x : {140.0f, 400.0f})
        EXPECT_LT(Distance(At(img, x, 680), At(behind, x, 680)), 0.01f) << x;
    EXPECT_LT(Distance(At(img, 270, 280), glm::vec3(0.3f, 0.5f, 0.9f)), 0.02f);
    EXPECT_EQ(log.Count("UI/NoSuchButton"), 1);
}

// Filled images show exactly the part the image model says is shown, for each fill method.
TEST_F(OffscreenRenderTest, FilledImagesShowWhatTheFillSays) {
    RenderScene rs;
    SceneObject* canvasObject = rs.scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvasObject->AddComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    rs.scene.FlushNewBehaviours();
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Right, 0.3f, true},
        {Image::FillMethod::Vertical, Image::Top, 0.6f, true},
        {Image::FillMethod::Radial360, Image::Origin360Top, 0.25f, true},
        {Image::FillMethod::Radial360, Image::Origin360Bottom, 0.4f, false},
        {Image::FillMethod::Radial360, Image::Origin360Left, 0.7f, true},
    };
    std::vector<Image*> images;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SceneObject* o = rs.scene.CreateObject("Fill", canvasObject->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({120, 120});
        rt->SetAnchoredPosition({i % 2 ? 80.0f : -80.0f, 300.0f - 150.0f * static_cast<float>(i)});
        auto* img = o->AddComponent<Image>();
        img->color = {0.9f, 0.2f, 0.3f, 1};
        img->type = Image::Type::Filled;
        img->fillMethod = cases[i].method;
        img->fillOrigin = cases[i].origin;
        img->fillAmount = cases[i].amount;
        img->fillClockwise = cases[i].clockwise;
        images.push_back(img);
    }
    rs.scene.FlushNewBehaviours();
    const ImageRgba img = Frame(rs, "filled_images.png");
    for (size_t i = 0; i < images.size(); ++i) {
        const glm::vec2 centre{270.0f + (i % 2 ? 80.0f : -80.0f), 480.0f + 300.0f - 150.0f * static_cast<float>(i)};
        int wrong = 0, checked = 0;
        // Points a little away from the fill's edges, where a pixel is clearly in or out.
        for (float u = 0.05f; u < 1.0f; u += 0.1f) {
            for (float v = 0.05f; v < 1.0f; v += 0.1f) {
                const glm::vec2 uv{u, v};
                const bool nearEdge = images[i]->FillShows(uv) != images[i]->FillShows(uv + glm::vec2(0.04f, 0)) ||
                                      images[i]->FillShows(uv) != images[i]->FillShows(uv - glm::vec2(0.04f, 0)) ||
                                      images[i]->FillShows(uv) != images[i]->FillShows(uv + glm::vec2(0, 0.04f)) ||
                                      images[i]->FillShows(uv) != images[i]->FillShows(uv - glm::vec2(0, 0.04f));
                if (nearEdge) continue;
                const glm::vec2 p = centre + (uv - 0.5f) * 120.0f;
                const bool drawn = Distance(At(img, p.x, p.y), glm::vec3(0.9f, 0.2f, 0.3f)) < 0.05f;
                wrong += drawn != images[i]->FillShows(uv);
                ++checked;
            }
        }
        EXPECT_GT(checked, 60);
        EXPECT_EQ(wrong, 0) << "case " << i;
    }
}

// The play screen as the game composes it: the stack turned as a fresh level shows it, the tray of
// seven slots at the bottom with cubes in it, a fading cube, a burst of particles and two stars,
// and the top bar. The picture is for a person to look at; the test checks that the tray cubes
// are where their slots are and that the cubes still cost no more than four calls.
TEST_F(OffscreenRenderTest, PlayScreenComposesBoardTrayEffectsAndInterface) {
    RenderScene rs;
    rs.body->SetColor({1.0f, 0.96f, 0.90f, 1});
    rs.edge->SetColor({0.98f, 0.80f, 0.55f, 1});
    rs.board->transform()->SetLocalEulerAngles({-10, 10, 0});
    const std::vector<std::string> icons{"banana", "anchor", "balloon", "avocado", "airplane", "alarm_clock",
                                         "basket", "bird", "cactus", "car", "carrot", "cookie", "crab", "cupcake"};
    rs.FillBoard(3, 3, 3, icons);
    for (MeshRenderer* cube : rs.cubes) {
        auto face = std::make_shared<Material>(*cube->sharedMaterials()[0]);
        face->SetColor({1.0f, 0.97f, 0.92f, 1});
        cube->SetSharedMaterial(face);
    }
    // The tray: seven slots across the bottom, three cubes in it.
    std::vector<glm::vec3> tray;
    for (int i = 0; i < 7; ++i) tray.push_back({-36.0f + 12.0f * static_cast<float>(i), -58, -150});
    for (int i = 0; i < 3; ++i) {
        MeshRenderer* c = rs.AddCube({0, 0, 0}, RenderScene::Picture(i < 2 ? "banana" : "crab"));
        c->transform()->SetParent(nullptr);
        c->transform()->SetPosition(tray[static_cast<size_t>(i)]);
        c->transform()->SetLocalScale(glm::vec3(10));
    }
    RenderScene::MakeFading(rs.AddCube({42, 25, -40}, RenderScene::Picture("bird")), 0.45f);
    SceneObject* fx = rs.scene.CreateObject("EffectExplore");
    fx->transform()->SetPosition({40, -40, -50});
    auto* burst = fx->AddComponent<ParticleSystem>();
    burst->startColor = {1.0f, 0.85f, 0.3f, 1};
    burst->startSizeMin = 3;
    burst->startSizeMax = 6;
    burst->endColor = {1.0f, 0.5f, 0.2f, 0};
    for (const glm::vec3 p : {glm::vec3(-30, 50, -60), glm::vec3(-10, 58, -60)}) {
        SceneObject* star = rs.scene.CreateObject("Star");
        star->transform()->SetPosition(p);
        auto* sprite = star->AddComponent<SpriteRenderer>();
        sprite->sprite = "ui/star";
        sprite->size = {9, 9};
        sprite->color = {1.0f, 0.82f, 0.2f, 1};
    }
    SceneObject* canvasObject = rs.scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->worldCamera = rs.camera;
    canvasObject->AddComponent<CanvasScaler>();
    rs.scene.FlushNewBehaviours();
    auto element = [&](Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        SceneObject* o = rs.scene.CreateObject("Element", parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return o;
    };
    SceneObject* bar = element(canvasObject->transform(), {0.5f, 1}, {0, -110}, {980, 150});
    auto* barImage = bar->AddComponent<Image>();
    barImage->sprite = "ui/pill";
    barImage->color = {1, 1, 1, 0.85f};
    auto* level = element(bar->transform(), {0.5f, 0.5f}, {0, 0}, {600, 150})->AddComponent<Text>();
    level->text = "Level 7";
    level->fontSize = 72;
    level->alignment = TextAnchor::MiddleCenter;
    level->color = {0.36f, 0.30f, 0.55f, 1};
    auto* stars = element(bar->transform(), {0.5f, 0.5f}, {330, 0}, {260, 150})->AddComponent<Text>();
    stars->text = "1,250";
    stars->fontSize = 56;
    stars->alignment = TextAnchor::MiddleRight;
    stars->color = {0.95f, 0.6f, 0.1f, 1};
    SceneObject* trayPanel = element(canvasObject->transform(), {0.5f, 0}, {0, 240}, {1020, 200});
    canvasObject->transform()->SetSiblingIndex(0);
    auto* trayImage = trayPanel->AddComponent<Image>();
    trayImage->sprite = "ui/rounded/60";
    trayImage->color = {0.42f, 0.36f, 0.62f, 0.35f};
    rs.scene.FlushNewBehaviours();
    for (int i = 0; i < 6; ++i) rs.scene.Frame(1.0f / 60);  // the burst spreads

    RenderScene emptyScene;
    const ImageRgba background = Frame(emptyScene);
    const ImageRgba img = Frame(rs, "play_screen.png");
    EXPECT_LE(gl().stats().meshDrawCalls, 4);
    // Between the sixth and seventh slot only the tray panel shows.
    const glm::vec2 gap = Screen(rs, (tray[5] + tray[6]) * 0.5f);
    const glm::vec3 panel = At(img, gap.x, gap.y);
    EXPECT_GT(Distance(panel, At(background, gap.x, gap.y)), 0.05f) << "the panel is drawn";
    for (int i = 0; i < 7; ++i) {
        const glm::vec2 p = Screen(rs, tray[static_cast<size_t>(i)] + glm::vec3(0, -4, -5));
        const float d = Distance(At(img, p.x, gap.y), panel);
        if (i < 3) {
            EXPECT_GT(d, 0.1f) << "slot " << i << " holds a cube, in front of the panel";
        } else {
            EXPECT_LT(d, 0.03f) << "slot " << i << " is empty";
        }
    }
}

}  // namespace
}  // namespace mw::testing
