// Material properties and the blending they imply.
#include "platform/render/Material.h"

#include <algorithm>

namespace mw {

bool Material::IsTransparent() const {
    // Either condition is enough: queue 2500 without the keyword is still opaque, 2501 is blended.
    return renderQueue > queues::kLastOpaque || IsKeywordEnabled("_ALPHABLEND_ON");
}

BlendFactor Material::srcBlend() const {
    return static_cast<BlendFactor>(GetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha)));
}

BlendFactor Material::dstBlend() const {
    return static_cast<BlendFactor>(GetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha)));
}

// A stored "_ZWrite" wins; without one, the default follows IsTransparent, so enabling
// "_ALPHABLEND_ON" also turns depth writing off.
bool Material::zWrite() const { return GetInt("_ZWrite", IsTransparent() ? 0 : 1) != 0; }

bool Material::HasProperty(std::string_view name) const {
    if (name == "_Color") return hasColor;
    if (name == "_MainTex") return true;
    // An int stored as 0 still counts as present.
    return ints_.find(name) != ints_.end();
}

void Material::SetColor(const glm::vec4& color) {
    if (color == color_) return;
    color_ = color;
    // Only the shared counter moves; version_ stays, so a new colour can be told from other
    // changes.
    ++changes_;
}

void Material::MarkChanged() {
    ++version_;
    ++changes_;
}

void Material::CopyFrom(const Material& other) {
    if (&other == this) return;
    const unsigned version = version_;
    *this = other;
    // The assignment also copied the other's version. With 7 here and 3 there, restoring 7 lets
    // MarkChanged reach 8 instead of falling back to 4.
    version_ = version;
    MarkChanged();
}

void Material::SetInt(std::string_view name, int value) {
    // Counts as a change even when the stored value stays equal.
    MarkChanged();
    auto it = ints_.find(name);
    if (it != ints_.end()) it->second = value;
    else ints_.emplace(std::string(name), value);
}

int Material::GetInt(std::string_view name, int fallback) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? fallback : it->second;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
    MarkChanged();
}

void Material::DisableKeyword(std::string_view keyword) {
    MarkChanged();
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace mw
