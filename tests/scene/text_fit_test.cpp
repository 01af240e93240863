// Every text fits its box in every language: each screen is built on a 540 x 960 and a 540 x 1170
// phone, every label of the scene is laid out as the renderer lays it out (with the committed font
// atlas's advances) in each language, and each must fit its rectangle at its size or shrunk, never
// below 70 % of it. A label that shows the same English words in French without being bound to a
// table's key is a text written in the code: it is named too.
#include "PlaySceneFixture.h"
#include "../PlayProbe.h"
#include "app/FindComponent.h"
#include "platform/assets/Assets.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "play/GameController.h"
#include "progress/HomeUI.h"
#include "progress/PopupChallenge.h"
#include "progress/PopupCubeSkin.h"
#include "progress/PopupLevel.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "screens/PopupComplete.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "screens/SettingController.h"
#include "text/Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mw {
namespace {

// The smallest a text may be drawn, as a part of its size.
constexpr float kFloor = 0.7f;

std::string PathOf(const SceneObject* o) {
    std::string path = o->name();
    for (const Transform* t = o->transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// A word: two letters in a row ("+114.6K" and "1-30" have none).
bool HasWords(const std::string& text) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (size_t i = 1; i < text.size(); ++i)
        if (letter(text[i - 1]) && letter(text[i])) return true;
    return false;
}

std::vector<Text*> Labels(Scene& scene) {
    std::vector<Text*> out;
    for (const auto& object : scene.objects())
        if (Text* t = object->GetComponent<Text>()) out.push_back(t);
    return out;
}

// Opens every screen once (the level selection and the lists build their rows then), each over the
// others, and the continue offer with its longest message.
void OpenEveryScreen(test::PlaySession& s) {
    GameController& game = *GameController::Instance;
    PlayPopups& p = game.screens().popups();
    if (p.home != nullptr) p.home->Show();
    if (p.levels != nullptr) p.levels->Show();
    if (p.puzzles != nullptr) p.puzzles->Show();
    if (PopupCubeSkin* shop = FindComponent<PopupCubeSkin>(s.scene)) shop->Show();
    if (PopupChallenge* challenges = FindComponent<PopupChallenge>(s.scene)) challenges->Show();
    if (p.settings != nullptr) p.settings->ShowSetting();
    // The panel's longer form: the question asked before leaving a level in progress.
    if (p.confirm != nullptr) p.confirm->Ask("confirm.leave", {{"level", "141"}}, "confirm.leave_yes", "confirm.stay", {});
    if (p.fragment != nullptr) p.fragment->Show(0);
    if (p.complete != nullptr) p.complete->ShowFx(114600, false);
    if (p.victory != nullptr) p.victory->Show();
    game.parts().clock->text = "00:10";
    PlayProbe::SetClockAllowed(game, 60);
    PlayProbe::SetClockUsed(game, 60.0f);
    game.flow().ShowContinue();
    ASSERT_EQ(s.Do("frames 60"), "");
}

class TextsFit : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TextsFit, EveryLabelFitsItsBoxInEveryLanguage) {
    FontMetrics font;
    std::string error;
    ASSERT_TRUE(font.Read(Assets(test::ShippedContent()).LoadBytes("fonts/Comfortaa-Bold-atlas.txt").bytes, error))
        << error;
    test::SceneDataFolder data;
    test::PlaySession s(data.path(), [](PrefStore& store) {
        store.SetInt("CurrentLevel", 12);
        store.SetInt("Tutorial", 1);
    }, GetParam());
    ASSERT_TRUE(s.WaitForPlay());
    OpenEveryScreen(s);
    Texts& texts = Texts::Of(s.scene);
    const auto advance = [&font](char32_t c) { return font.Advance(c); };

    std::map<const Text*, std::string> english;
    std::vector<TextLine> lines;
    std::vector<char32_t> codepoints;
    int checked = 0;
    for (const std::string& language : texts.languages()) {
        texts.Choose(language);
        for (Text* label : Labels(s.scene)) {
            if (label->text.empty() || label->rectTransform() == nullptr) continue;
            // The local ad network stands in for an outside service, which shows its own texts.
            if (PathOf(label->gameObject()).rfind("AdNetwork/", 0) == 0) continue;
            const std::string where = language + ": " + PathOf(label->gameObject()) + " \"" + label->text + "\"";
            if (language == "en") english[label] = label->text;
            else if (label->text == english[label] && HasWords(label->text) && texts.KeyOf(label).empty())
                ADD_FAILURE() << where << " is written in the code, not read from the text tables";
            EXPECT_GE(label->minFontScale, kFloor - 1e-4f) << where << ": its floor is lower than the rule";
            std::u32string decoded;
            ASSERT_TRUE(DecodeUtf8Strict(label->text, decoded)) << where;
            codepoints.assign(decoded.begin(), decoded.end());
            const Rect r = label->rectTransform()->rect();
            const TextFit fit = FitText(codepoints, static_cast<float>(label->fontSize),
                                        std::max(kFloor, label->minFontScale), r.width, r.height, font.lineHeight(),
                                        label->lineSpacing, advance, lines, label->fitToWidth);
            // A label fitted to its width shrinks without a floor of its own: the rule's holds.
            EXPECT_GE(fit.size, static_cast<float>(label->fontSize) * kFloor - 0.01f) << where << " is drawn at "
                                                                                       << fit.size << " of "
                                                                                       << label->fontSize;
            EXPECT_TRUE(fit.fits) << where << " needs " << fit.width << " x " << fit.height << " at "
                                  << fit.size << " (of " << label->fontSize << ") in " << r.width << " x " << r.height;
            ++checked;
        }
    }
    EXPECT_GT(checked, 500) << "the screens were not built";
}

INSTANTIATE_TEST_SUITE_P(Phones, TextsFit, ::testing::Values(std::pair{540, 960}, std::pair{540, 1170}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace mw
