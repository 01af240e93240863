// The screens a player sees most, drawn in the three languages whose texts run longest (Russian,
// Brazilian Portuguese, French): the home screen, the settings, the skin shop and the continue
// offer. Every caption is drawn from the ready-made atlas (its accents and Cyrillic too) and stays
// inside its button. The pictures go to <build>/render-pictures/languages_<screen>_<language>.png.
#include "PlaySceneDraw.h"

#include "../../PlayProbe.h"
#include "../../scene/session_moves.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "text/Texts.h"

#include <string>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

class LanguagesRender : public PlaySceneDrawTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The first label of that name under `under`.
    static Text* LabelUnder(PlaySession& s, const std::string& under, const std::string& name) {
        const Transform* root = s.scene.Find(under)->transform();
        for (const auto& object : s.scene.objects())
            if (object->name() == name && object->transform()->IsChildOf(root))
                if (Text* text = object->GetComponent<Text>()) return text;
        return nullptr;
    }
    // Pixels of the label's rectangle close to its colour: its glyphs were drawn.
    static int Ink(PlaySession& s, const ImageRgba& img, const Text& label) {
        const PixelBox r = ScreenBox(s, *label.rectTransform());
        const glm::vec3 ink(label.color);
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                n += Distance(At(img, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), ink) < 0.12f;
        return n;
    }
    void ExpectDrawn(PlaySession& s, const ImageRgba& img, const std::string& under, const std::string& name,
                     const std::string& key) {
        SCOPED_TRACE(under + "/" + name);
        Text* label = LabelUnder(s, under, name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, Texts::Of(s.scene).Get(key));
        EXPECT_GT(Ink(s, img, *label), 150) << "its glyphs are not drawn";
    }
};

TEST_P(LanguagesRender, TheHomeScreenSettingsShopAndContinueOfferInTheLongestLanguages) {
    const std::string language = GetParam();
    SceneDataFolder data;
    PlaySession s(data.path(), [](PrefStore& store) {
        mw::test::StartOn(12)(store);
        store.SetInt("Coin", 114600);
    });
    ASSERT_EQ(s.Do("language " + language), "");
    for (int i = 0; i < 120 && !PlaySession::HomePlayShown(s.Dump()); ++i) ASSERT_EQ(s.Do("frames 1"), "");
    ASSERT_EQ(s.Do("frames 20"), "");
    ImageRgba img = Draw(s, "languages_home_" + language + ".png");
    ExpectDrawn(s, img, "ButtonPlay", "Text", "home.play");
    ExpectDrawn(s, img, "SettingsItem", "Text", "home.settings");

    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    ASSERT_EQ(s.Do("frames 60"), "");
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("frames 40"), "");
    img = Draw(s, "languages_settings_" + language + ".png");
    ExpectDrawn(s, img, "RowLessMotion", "Caption", "settings.less_motion");
    ExpectDrawn(s, img, "ButtonPrivacy", "Text", "settings.privacy");
    ASSERT_EQ(s.Do("button OnButtonBack"), "");
    ASSERT_EQ(s.Do("frames 40"), "");

    ASSERT_EQ(s.Do("button OnButtonSkin"), "");
    ASSERT_EQ(s.Do("frames 60"), "");
    img = Draw(s, "languages_shop_" + language + ".png");
    ExpectDrawn(s, img, "ButtonUnlock", "Caption", "shop.unlock");
    EXPECT_EQ(LabelUnder(s, "Purse", "CoinText")->text, "114,6K") << "the language's decimal mark";
    ASSERT_EQ(s.Do("button HideFx"), "");
    ASSERT_EQ(s.Do("frames 40"), "");

    GameController& game = *GameController::Instance;
    game.parts().clock->text = "00:10";
    PlayProbe::SetClockAllowed(game, 60);
    PlayProbe::SetClockUsed(game, 60.0f);
    game.flow().ShowContinue();
    ASSERT_EQ(s.Do("frames 40"), "");
    img = Draw(s, "languages_continue_" + language + ".png");
    ExpectDrawn(s, img, "PopupContinue", "Title", "continue.time_up");
    ExpectDrawn(s, img, "ButtonWatch", "Text", "continue.watch");
}

INSTANTIATE_TEST_SUITE_P(Longest, LanguagesRender, ::testing::Values("ru", "pt_BR", "fr"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mw::testing
