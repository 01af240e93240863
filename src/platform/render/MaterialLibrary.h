// Materials by resource name, shared across the scene: the item pictures
// ("CubeItem/MaterialCube/<icon>", made on first use from the picture under content/), and whatever
// the scene registers (cube skins, effects). A name that names nothing gives null, once looked up.
#pragma once

#include "platform/core/Scene.h"
#include "platform/render/Material.h"

#include <string>
#include <unordered_map>

namespace mw {

class MaterialLibrary : public SceneSystem {
public:
    explicit MaterialLibrary(Scene& scene) : scene_(scene) {}

    static constexpr std::string_view kPicturePrefix = "CubeItem/MaterialCube/";

    // The material of that name; null when there is none (a picture that is not under content/).
    MaterialPtr Load(const std::string& name);
    // Makes `material` the one `name` gives from now on.
    void Register(const std::string& name, MaterialPtr material);

private:
    Scene& scene_;
    std::unordered_map<std::string, MaterialPtr> materials_;
};

}  // namespace mw
