#include "text/Texts.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "store/StoreKeys.h"
#include "text/BuiltInTexts.h"
#include "text/Language.h"

#include <algorithm>

namespace mw {

void Texts::Load() {
    if (loaded_) return;
    loaded_ = true;
    const Assets assets(scene_.contentDir());
    std::string missing;
    for (const std::string_view code : kLanguages) {
        const std::string path = "Texts/" + std::string(code) + ".txt";
        const AssetData data = assets.LoadBytes(path);
        if (data.status != AssetStatus::Ok) {
            missing += (missing.empty() ? "" : ", ") + std::string(code);
            continue;
        }
        TextTable table;
        std::string error;
        if (!table.Parse(data.bytes, error)) {
            Log::Warningf("texts: {}: {}; that language is not offered", path, error);
            continue;
        }
        tables_.emplace(std::string(code), std::move(table));
    }
    if (!missing.empty()) Log::Warningf("texts: no table for {} under Texts/; not offered", missing);
    if (tables_.count(kReferenceLanguage) == 0) {
        TextTable english;
        std::string error;
        if (english.Parse(kBuiltInEnglishTexts, error)) tables_.emplace(std::string(kReferenceLanguage), std::move(english));
    }
    if (scene_.prefs() != nullptr) choice_ = keys::Language.Get(*scene_.prefs());
    Resolve();
}

void Texts::Resolve() {
    language_ = ResolveLanguage(choice_, system_, languages());
}

void Texts::UseSystemLocales(std::vector<std::string> locales) {
    system_ = std::move(locales);
    if (loaded_) Choose(choice_);
}

const std::string& Texts::language() {
    Load();
    return language_;
}

const std::string& Texts::choice() {
    Load();
    return choice_;
}

void Texts::Choose(const std::string& choice) {
    Load();
    choice_ = choice;
    const std::string before = language_;
    Resolve();
    if (language_ == before) return;
    Log::Infof("texts: showing {}", language_);
    for (const Binding& b : bindings_) b.label->text = Get(b.key, b.args);
}

std::vector<std::string> Texts::languages() {
    Load();
    std::vector<std::string> out;
    for (const std::string_view code : kLanguages)
        if (tables_.count(code) != 0) out.emplace_back(code);
    return out;
}

std::string Texts::NameOf(const std::string& language) {
    Load();
    const auto it = tables_.find(language);
    const std::string* name = it == tables_.end() ? nullptr : it->second.Find("language.name");
    return name != nullptr ? *name : language;
}

const std::string* Texts::Lookup(std::string_view key) const {
    for (const std::string_view code : {std::string_view(language_), kReferenceLanguage}) {
        const auto it = tables_.find(code);
        if (it == tables_.end()) continue;
        if (const std::string* text = it->second.Find(key)) return text;
    }
    return nullptr;
}

bool Texts::Has(std::string_view key) {
    Load();
    return Lookup(key) != nullptr;
}

std::string Texts::Get(std::string_view key, const TextArgs& args) {
    Load();
    const std::string* text = Lookup(key);
    if (text == nullptr) return std::string(key);
    return args.empty() ? *text : TextTable::Format(*text, args);
}

std::string Texts::decimalMark() {
    Load();
    const std::string* mark = Lookup("format.decimal");
    return mark != nullptr ? *mark : ".";
}

void Texts::Bind(Text* label, std::string key, TextArgs args) {
    if (label == nullptr) return;
    label->text = Get(key, args);
    const auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.label == label; });
    if (it != bindings_.end()) {
        it->key = std::move(key);
        it->args = std::move(args);
        return;
    }
    bindings_.push_back({label, label->gameObject(), std::move(key), std::move(args)});
}

void Texts::SetPlain(Text* label, std::string text) {
    if (label == nullptr) return;
    Unbind(label);
    label->text = std::move(text);
}

void Texts::Unbind(Text* label) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.label == label; });
}

std::string Texts::KeyOf(const Text* label) const {
    for (const Binding& b : bindings_)
        if (b.label == label) return b.key;
    return {};
}

void Texts::ObjectDestroyed(SceneObject* object) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.object == object; });
}

Text* Localized(Text* label, std::string key, TextArgs args) {
    if (label != nullptr) Texts::Of(label->scene()).Bind(label, std::move(key), std::move(args));
    return label;
}

std::string Tr(Scene& scene, std::string_view key, const TextArgs& args) { return Texts::Of(scene).Get(key, args); }

}  // namespace mw
