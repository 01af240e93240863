// The level-complete card in each of its forms (a level, a won challenge, a lost challenge) on a 9:16
// and a 19.5:9 phone: the title on one line inside the card, and every button the form shows inside
// the card and clear of the others. The pictures go to <build>/render-pictures/card_*.png.
#include "PlaySceneDraw.h"

#include "../../scene/session_moves.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "screens/PopupComplete.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

struct Form {
    const char* name;
    bool challenge;
    bool won;
};

void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

class ResultCards : public PlaySceneDrawTest,
                    public ::testing::WithParamInterface<std::pair<Form, std::pair<int, int>>> {
protected:
    static PixelBox Box(PlaySession& s, SceneObject& o) { return ScreenBox(s, *o.GetComponent<RectTransform>()); }

    // The box of the pixels that two frames differ in; empty (min > max) when none.
    static PixelBox ChangedPixels(const ImageRgba& a, const ImageRgba& b) {
        PixelBox box;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                if (Distance(At(a, p.x, p.y), At(b, p.x, p.y)) < 0.05f) continue;
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
        return box;
    }
    static bool Within(const PixelBox& inner, const PixelBox& outer, float margin) {
        return inner.min.x >= outer.min.x + margin && inner.max.x <= outer.max.x - margin &&
               inner.min.y >= outer.min.y + margin && inner.max.y <= outer.max.y - margin;
    }
    static bool Overlap(const PixelBox& a, const PixelBox& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
};

TEST_P(ResultCards, TheTitleIsOneLineAndTheButtonsStandInTheCard) {
    const auto& [form, window] = GetParam();
    SceneDataFolder data;
    PlaySession s(data.path(), mw::test::StartOn(12), window);
    ASSERT_TRUE(s.WaitForPlay());
    PopupComplete& card = *GameController::Instance->screens().popups().complete;
    card.ShowFx(form.won ? 240 : 0, form.challenge, form.won);
    ASSERT_EQ(s.Do("frames 60"), "");  // the whole show sequence, the continue button last

    const std::string tall = window.second * 9 > window.first * 16 + 9 ? "_tall" : "";
    const ImageRgba img = Draw(s, std::string("card_") + form.name + tall + ".png");
    SceneObject& panel = *card.gameObject()->Find("SafeArea/Content/Panel");
    const PixelBox cardBox = Box(s, panel);
    SceneObject& title = *card.textList[1];
    const Text& label = *title.GetComponentInChildren<Text>(true);
    EXPECT_EQ(label.text, !form.challenge ? "Level Complete" : form.won ? "Challenge Complete" : "Challenge Failed");

    // The title's ink: inside the card with a margin, and one line high (its label's height).
    const PixelBox ink = ChangedPixels(img, DrawWithout(s, {&title}));
    ASSERT_LT(ink.min.x, ink.max.x) << "the title is not drawn";
    EXPECT_TRUE(Within(ink, cardBox, 8.0f)) << "the title runs past the card";
    const PixelBox line = Box(s, title);
    EXPECT_GE(ink.min.y, line.min.y - 1.0f) << "the title wraps onto a second line";
    EXPECT_LE(ink.max.y, line.max.y + 1.0f) << "the title wraps onto a second line";

    std::vector<SceneObject*> buttons{card.continueBtn};
    if (form.challenge && !form.won) buttons.push_back(card.btnRetry);
    for (SceneObject* button : buttons) {
        SCOPED_TRACE(button->name());
        ASSERT_TRUE(button->activeInHierarchy());
        EXPECT_TRUE(Within(Box(s, *button), cardBox, 4.0f)) << "outside the card";
        EXPECT_FALSE(Overlap(Box(s, *button), ink)) << "over the title";
    }
    if (buttons.size() == 2) {
        EXPECT_FALSE(Overlap(Box(s, *buttons[0]), Box(s, *buttons[1])));
    }
}

const Form kForms[] = {{"level", false, true}, {"challenge_won", true, true}, {"challenge_failed", true, false}};

std::vector<std::pair<Form, std::pair<int, int>>> Cases() {
    std::vector<std::pair<Form, std::pair<int, int>>> out;
    for (const Form& f : kForms)
        for (const auto& w : {std::pair{540, 960}, std::pair{540, 1170}}) out.emplace_back(f, w);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Forms, ResultCards, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.first.name) + (info.param.second.second > 960 ? "_Tall" : "_Phone");
});

}  // namespace
}  // namespace mw::testing
