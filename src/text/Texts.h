// The texts a player reads, in the player's language: the scene's tables (content/Texts/<code>.txt,
// one per language of kLanguages) and the language chosen among them. Every screen reads its texts
// here by key; a label bound to a key (Bind) is written again whenever the language changes, so a
// choice in the settings shows at once on every screen.
//
// A key the language's table lacks reads the English text; a key no table has reads as the key
// itself (make-content refuses tables with missing keys, so this is only seen in development).
#pragma once

#include "platform/core/Scene.h"
#include "text/TextTable.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class SceneObject;
class Text;

class Texts : public SceneSystem {
public:
    explicit Texts(Scene& scene) : scene_(scene) {}

    // The scene's texts (made on first use).
    static Texts& Of(Scene& scene) { return scene.System<Texts>(); }

    // The system's locales, most wanted first (SystemLocales()); read once at start. Without them
    // the game shows the stored choice or English.
    void UseSystemLocales(std::vector<std::string> locales);

    // The language shown ("fr", "pt_BR") and the player's choice ("" follows the system).
    const std::string& language();
    const std::string& choice();
    // Shows `choice` ("" for the system's language) at once: every bound label is written again.
    // The caller stores the choice (keys::Language). A choice without a table follows the system.
    void Choose(const std::string& choice);

    // The languages whose tables could be read, in the order of kLanguages.
    std::vector<std::string> languages();
    // A language's name in itself ("Français"), from its table.
    std::string NameOf(const std::string& language);

    std::string Get(std::string_view key, const TextArgs& args = {});
    // Some table has `key`.
    bool Has(std::string_view key);
    // The decimal mark of the language shown ("." or ",").
    std::string decimalMark();

    // Writes the text of `key` into `label` now and after every change of language, until the label
    // is bound to another key, unbound or destroyed.
    void Bind(Text* label, std::string key, TextArgs args = {});
    // Writes `text` as it is into `label`, which no longer follows a key.
    void SetPlain(Text* label, std::string text);
    void Unbind(Text* label);
    // The key a label follows, or empty.
    std::string KeyOf(const Text* label) const;

    void ObjectDestroyed(SceneObject* object) override;

private:
    struct Binding {
        Text* label;
        SceneObject* object;
        std::string key;
        TextArgs args;
    };
    void Load();
    void Resolve();
    const std::string* Lookup(std::string_view key) const;

    Scene& scene_;
    bool loaded_ = false;
    std::map<std::string, TextTable, std::less<>> tables_;
    std::vector<std::string> system_;
    std::string choice_;
    std::string language_ = "en";
    std::vector<Binding> bindings_;
};

// `label` bound to `key` in its scene's texts (Texts::Bind); returns the label, so that a builder
// can write Localized(Label(...), "settings.title").
Text* Localized(Text* label, std::string key, TextArgs args = {});
// The text of `key` in the scene's language, once (a label that must follow a change of language is
// bound instead).
std::string Tr(Scene& scene, std::string_view key, const TextArgs& args = {});

}  // namespace mw
