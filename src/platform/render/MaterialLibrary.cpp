// Looking materials up, and making the item pictures' materials.
#include "platform/render/MaterialLibrary.h"

#include "platform/assets/Assets.h"

namespace mw {

MaterialPtr MaterialLibrary::Load(const std::string& name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    MaterialPtr material;
    if (name.size() > kPicturePrefix.size() && name.compare(0, kPicturePrefix.size(), kPicturePrefix) == 0 &&
        Assets::IsSafeName(name + ".png")) {
        // Only a picture that is there makes a material; the renderer reads it when first drawn.
        if (Assets(scene_.contentDir()).LoadBytes(name + ".png")) {
            material = std::make_shared<Material>(name, shaders::kCube);
            material->mainTexture = name;
        }
    }
    materials_.emplace(name, material);
    return material;
}

void MaterialLibrary::Register(const std::string& name, MaterialPtr material) { materials_[name] = std::move(material); }

}  // namespace mw
