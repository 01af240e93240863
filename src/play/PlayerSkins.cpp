// PlayerSkins: owned, in use, coloured; stored at each change.
#include "play/PlayerSkins.h"

#include "board/CubeSkins.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "progress/Data.h"
#include "services/PlayContext.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <cstdint>

namespace mw {

namespace {
std::vector<int> ToInts(const std::vector<std::int32_t>& v) { return {v.begin(), v.end()}; }

void StoreInts(PrefStore* prefs, const keys::IntListKey& key, const std::vector<int>& values) {
    if (prefs == nullptr) return;
    const std::vector<std::int32_t> stored(values.begin(), values.end());
    key.Set(*prefs, stored);
}
}  // namespace

void PlayerSkins::Load() {
    const PrefStore* prefs = store_();
    if (prefs == nullptr) return;
    selected_ = prefs->GetInt(keys::SelectedSkin.name, selected_);
    if (prefs->HasKey(keys::UnlockedSkins.name))
        owned_ = ToInts(PrefIntArray::GetIntArray(*prefs, keys::UnlockedSkins.name));
    if (prefs->HasKey(keys::CustomColorIds.name))
        colours_ = ToInts(PrefIntArray::GetIntArray(*prefs, keys::CustomColorIds.name));
}

void PlayerSkins::Select(int skinId) {
    selected_ = skinId;
    if (PrefStore* prefs = store_(); prefs != nullptr) keys::SelectedSkin.Set(*prefs, selected_);
}

void PlayerSkins::Unlock(int skinId) {
    owned_.push_back(skinId);
    StoreInts(store_(), keys::UnlockedSkins, owned_);
}

bool PlayerSkins::Colour(int id) {
    if (selected_ < 0) return false;
    const auto skin = static_cast<size_t>(selected_);
    // Every skin that can be selected gets its entry (colour 0) before the list is stored.
    if (colours_.size() <= skin) colours_.resize(std::max(skin + 1, static_cast<size_t>(kSkinCount)), 0);
    colours_[skin] = id;
    StoreInts(store_(), keys::CustomColorIds, colours_);
    return true;
}

bool PlayerSkins::Has(int skinId) const { return std::find(owned_.begin(), owned_.end(), skinId) != owned_.end(); }

SkinChoice PlayerSkins::Choice() const {
    const bool coloured = selected_ >= 0 && static_cast<size_t>(selected_) < colours_.size();
    const int colour = coloured ? colours_[static_cast<size_t>(selected_)] : 0;
    SkinChoice choice{selected_, colour};
    if (const Data* data = context_ != nullptr ? context_->data.get() : nullptr;
        data != nullptr && selected_ >= 0 && static_cast<size_t>(selected_) < data->skinColorCollections.size()) {
        const std::vector<glm::vec4>& palette = data->skinColorCollections[static_cast<size_t>(selected_)].colors;
        choice.paletteSize = std::min(palette.size(), choice.palette.size());
        std::copy_n(palette.begin(), choice.paletteSize, choice.palette.begin());
    }
    return choice;
}

}  // namespace mw
