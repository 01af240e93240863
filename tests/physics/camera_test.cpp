// The camera's conversions between screen, viewport and world, its GL matrices, the ray through a
// screen point and the lookup of the main camera.
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The tolerance holds for each axis by itself, not for the length of the difference.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraTest : ::testing::Test {
    mw::Scene scene;

    // Makes a camera on an object of its own and flushes the scene's new behaviours, so tests
    // start with a camera past that step. MainFindsACameraBeforeItsAwake builds its camera by hand
    // because it needs the state before the flush.
    mw::Camera* MakeCamera(glm::vec3 position = {0, 0, -100}, glm::vec3 euler = glm::vec3(0.0f),
                           const std::string& tag = "MainCamera") {
        mw::SceneObject* o = scene.CreateObject("camera");
        o->tag = tag;
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        auto* c = o->AddComponent<mw::Camera>();
        scene.FlushNewBehaviours();
        return c;
    }
};

TEST_F(CameraTest, OrthographicSize80On540x960) {
    // No screen size is set here, so the numbers below rest on the scene starting with a screen of
    // 540 by 960.
    mw::Camera* cam = MakeCamera({3, 0, -100});
    cam->orthographicSize = 80.0f;
    struct Case {
        glm::vec3 screen, world;
    };
    // Half height 80, half width 80 * 540 / 960 = 45, z in front of the camera.
    for (const Case& c : {Case{{270, 960, 10}, {3, 80, -90}}, Case{{270, 480, 0}, {3, 0, -100}},
                          Case{{0, 0, 50}, {-42, -80, -50}}, Case{{540, 240, 100}, {48, -40, 0}}}) {
        // For the screen point (540, 240, 100), x is 3 + 45 = 48, y is (240 / 960 - 0.5) * 160 =
        // -40, and z is -100 + 100 = 0. The way back must give the same screen point, depth
        // included.
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    }
    const mw::Ray centre = cam->ScreenPointToRay({270, 480});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-6f);
    // The ray starts on the near plane, not at the camera's position, so distances along it are
    // shorter by nearClipPlane than depths from the camera.
    ExpectNear(centre.origin, {3, 0, -100 + cam->nearClipPlane});
    // Every orthographic ray runs parallel to the view.
    ExpectNear(cam->ScreenPointToRay({10, 900}).direction, {0, 0, 1}, 1e-6f);
}

TEST_F(CameraTest, RoundTripsAtManyPosesAndSizes) {
    struct Case {
        bool orthographic;
        float size;  // orthographic size or field of view
        int width, height;
        glm::vec3 position, euler;
    };
    const Case cases[] = {
        {true, 80, 540, 960, {0, 0, -100}, {0, 0, 0}},
        {true, 5, 1080, 1920, {10, -4, 3}, {30, 45, 10}},
        {true, 120, 800, 600, {0, 50, 0}, {90, 0, 0}},
        {false, 60, 540, 960, {0, 0, -100}, {0, 0, 0}},
        {false, 35, 800, 600, {5, 5, 5}, {-20, 200, 5}},
    };
    // The last point lies outside all the screens above, so the conversions must carry on past the
    // edges without clamping.
    const glm::vec3 points[] = {{0, 0, 10}, {270, 480, 1}, {540, 960, 500}, {13.5f, 700.25f, 42}, {-100, 1200, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.orthographic ? "orthographic " : "perspective ") << c.size << " at "
                                        << c.width << "x" << c.height);
        scene.screen().SetSize(c.width, c.height);
        mw::Camera* cam = MakeCamera(c.position, c.euler);
        cam->orthographic = c.orthographic;
        // The same number goes into both fields; the projection mode decides which of them it is
        // meant for.
        cam->orthographicSize = c.size;
        cam->fieldOfView = c.size;
        for (const glm::vec3& p : points) {
            const glm::vec3 world = cam->ScreenToWorldPoint(p);
            // The allowed error grows with depth, since float errors grow with the size of the
            // world coordinates: 0.002 pixels up to depth 1, and 1 pixel at depth 500.
            ExpectNear(cam->WorldToScreenPoint(world), p, 2e-3f * std::max(1.0f, p.z));
            // z is the distance in front of the camera.
            EXPECT_NEAR(glm::dot(world - c.position, cam->transform()->forward()), p.z, 1e-3f);
            // Going through the viewport by hand must end at the same world point as the direct
            // conversion.
            const glm::vec3 viewport = cam->ScreenToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(viewport), world, 1e-3f * std::max(1.0f, p.z));
        }
        // The frame lets the destruction take effect, and its zero length moves no time on, so the
        // next case starts without this camera.
        scene.Destroy(cam->gameObject());
        scene.Frame(0.0f);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        mw::Camera* cam = MakeCamera({2, 3, -50}, {10, -25, 0});
        cam->orthographic = ortho;
        cam->orthographicSize = 80.0f;
        cam->nearClipPlane = 1.0f;
        cam->farClipPlane = 300.0f;
        // Read from right to left: world to camera first, then camera to clip space. The other
        // order would give a different matrix.
        const glm::mat4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
        // The three depths lie on the near plane, between the planes and on the far plane.
        for (glm::vec3 v : {glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.1f, 0.9f, 40.0f), glm::vec3(1.0f, 0.0f, 300.0f)}) {
            const glm::vec4 c = clip * glm::vec4(cam->ViewportToWorldPoint(v), 1.0f);
            // Under perspective w varies with depth and must be divided out; in the orthographic
            // case it is 1 and the division changes nothing.
            const glm::vec3 ndc = glm::vec3(c) / c.w;
            // Clip coordinates run from -1 to 1 and viewport ones from 0 to 1, so a viewport x of
            // 0.1 belongs to -0.8.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
            // Comparing floats exactly works here because both sides come from the same literals.
            // Depth follows the GL convention, -1 at the near plane and 1 at the far one.
            if (v.z == cam->nearClipPlane) {
                EXPECT_NEAR(ndc.z, -1.0f, 1e-4f);
            }
            if (v.z == cam->farClipPlane) {
                EXPECT_NEAR(ndc.z, 1.0f, 1e-3f);
            }
            // Between the planes depth depends on the projection, so just the bounds are checked:
            // at 40 it is about -0.74 orthographic but about 0.96 in perspective.
            if (v.z > cam->nearClipPlane && v.z < cam->farClipPlane) {
                EXPECT_GT(ndc.z, -1.0f);
                EXPECT_LT(ndc.z, 1.0f);
            }
        }
        scene.Destroy(cam->gameObject());
        scene.Frame(0.0f);
    }
}

TEST_F(CameraTest, RayThroughAScreenPointFindsTheBoxSeenThere) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        mw::Camera* cam = MakeCamera({0, 20, -100}, {10, 5, 0});
        cam->orthographic = ortho;
        cam->orthographicSize = 80.0f;
        mw::SceneObject* stack = scene.CreateObject("stack");
        // Turning the parent about two axes gives the cubes slanted faces, so the cast has to
        // respect the rotation they inherit.
        stack->transform()->SetEulerAngles({45, 0, 45});
        mw::SceneObject* target = nullptr;
        for (int i = 0; i < 3; ++i) {
            mw::SceneObject* cube = scene.CreateObject("cube" + std::to_string(i), stack->transform());
            // The centres are 20 apart along the stack's own x axis and the cubes are 10 wide,
            // which leaves gaps of 10 between them. The target is the last cube, at local x 20.
            cube->transform()->SetLocalPosition({-20.0f + 20.0f * static_cast<float>(i), 10.0f, 0.0f});
            cube->transform()->SetLocalScale(glm::vec3(10.0f));
            cube->AddComponent<mw::BoxCollider>();
            if (i == 2) target = cube;
        }
        scene.FlushNewBehaviours();
        // The target's centre is projected to the screen, its depth is dropped, and the ray is
        // built from x and y alone. The nearest box on that ray must be the target again.
        const glm::vec3 screen = cam->WorldToScreenPoint(target->transform()->position());
        mw::RaycastHit hit;
        ASSERT_TRUE(mw::Physics::Raycast(scene, cam->ScreenPointToRay(glm::vec2(screen)), hit, 2000.0f));
        EXPECT_EQ(hit.gameObject, target);
        // The cubes are children of the stack and go with it, so the second projection does not
        // meet boxes left by the first.
        scene.Destroy(stack);
        scene.Destroy(cam->gameObject());
        scene.Frame(0.0f);
    }
}

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCamera) {
    EXPECT_EQ(mw::Camera::main(scene), nullptr);
    MakeCamera({0, 0, 0}, glm::vec3(0.0f), "Untagged");
    EXPECT_EQ(mw::Camera::main(scene), nullptr);
    // Two cameras now carry the tag, and the one made first wins while it is usable.
    mw::Camera* first = MakeCamera();
    mw::Camera* second = MakeCamera();
    EXPECT_EQ(mw::Camera::main(scene), first);
    // A disabled component and an inactive object each rule a camera out, so the lookup moves on
    // to the second and then to none.
    first->SetEnabled(false);
    EXPECT_EQ(mw::Camera::main(scene), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(mw::Camera::main(scene), nullptr);
    // The first camera is enabled again before it is destroyed, while the second is still
    // inactive. The null below therefore comes from the destruction and not from a disabled flag.
    first->SetEnabled(true);
    scene.Destroy(first->gameObject());
    scene.Frame(0.0f);
    EXPECT_EQ(mw::Camera::main(scene), nullptr);
    second->gameObject()->SetActive(true);
    EXPECT_EQ(mw::Camera::main(scene), second);
}

TEST_F(CameraTest, MainFindsACameraBeforeItsAwake) {
    mw::SceneObject* o = scene.CreateObject("camera");
    o->tag = "MainCamera";
    // There is no flush yet, so the lookup must work from the component as added, and it must
    // already respect the enabled flag.
    auto* cam = o->AddComponent<mw::Camera>();
    EXPECT_EQ(mw::Camera::main(scene), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(mw::Camera::main(scene), nullptr);
    cam->SetEnabled(true);
    scene.FlushNewBehaviours();
    EXPECT_EQ(mw::Camera::main(scene), cam);
}

TEST_F(CameraTest, ScreenOfNoHeightDoesNotDivideByZero) {
    // With a height of zero, width / height has no usable value; the aspect is then 1 and the
    // conversion stays finite.
    scene.screen().SetSize(0, 0);
    mw::Camera* cam = MakeCamera();
    const glm::vec3 p = cam->ScreenToWorldPoint({0, 0, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(cam->aspect(), 1.0f);
}

}  // namespace
