// Drawing the real play scene offscreen: a frame as it stands, the same frame with some objects
// switched off, the canvases to switch off for the world alone, and the folder the pictures go to.
#pragma once

#include "GlFixture.h"

#include "scene/PlaySceneFixture.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace mw::testing {

// A screen rectangle in pixels, origin at the bottom left.
struct PixelBox {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class PlaySceneDrawTest : public GlTest {
protected:
    // Where an element of the interface is on the screen.
    static PixelBox ScreenBox(mw::test::PlaySession& s, RectTransform& rt) {
        PixelBox box;
        for (const glm::vec3& c : rt.GetWorldCorners()) {
            const glm::vec2 p(MainCamera(s).WorldToScreenPoint(c));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
        return box;
    }

    static std::filesystem::path PictureDir() {
        const std::filesystem::path dir = std::filesystem::path(MARLOWIN_BINARY_DIR) / "render-pictures";
        std::filesystem::create_directories(dir);
        return dir;
    }

    static Camera& MainCamera(mw::test::PlaySession& s) { return *Camera::main(s.scene); }

    // Draws the scene as it stands (no frame is run) and reads it back.
    static ImageRgba Draw(mw::test::PlaySession& s, const std::string& picture = "") {
        gl().Render(s.scene, MainCamera(s));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ImageRgba img;
        EXPECT_TRUE(gl().ReadPixels(img));
        if (!picture.empty()) {
            EXPECT_TRUE(gl().Screenshot((PictureDir() / picture).string()));
        }
        return img;
    }

    // The same frame with some objects switched off, then back on as they were.
    static ImageRgba DrawWithout(mw::test::PlaySession& s, const std::vector<SceneObject*>& hidden) {
        std::vector<std::pair<SceneObject*, bool>> was;
        for (SceneObject* o : hidden) {
            was.emplace_back(o, o->activeSelf());
            o->SetActive(false);
        }
        ImageRgba img = Draw(s);
        for (auto& [o, active] : was) o->SetActive(active);
        return img;
    }

    // The outermost canvases of the scene (the ads overlay's hangs below its network object): hiding
    // them leaves the world alone.
    static std::vector<SceneObject*> Canvases(mw::test::PlaySession& s) {
        std::vector<SceneObject*> out;
        for (const auto& o : s.scene.objects()) {
            if (o->GetComponent<Canvas>() == nullptr) continue;
            bool nested = false;
            for (Transform* p = o->transform()->parent(); p != nullptr && !nested; p = p->parent())
                nested = p->gameObject()->GetComponent<Canvas>() != nullptr;
            if (!nested) out.push_back(o.get());
        }
        return out;
    }
};

}  // namespace mw::testing
