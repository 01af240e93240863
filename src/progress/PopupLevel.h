// The level selection: three pages of level buttons (levels 1-30, 31-70 and 71-141), built once
// at the popup's first start, one page shown at a time behind its tab. It slides in from the left
// and out again, and holds play while it is up; a level button slides it out and builds its level.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"
#include "screens/SlideMotion.h"

#include <array>
#include <functional>
#include <vector>

namespace mw {

class SceneObject;
class Transform;
class RectTransform;
class LevelItem;

class PopupLevel : public Behaviour, public PlayContextUser {
public:
    // The positions (0-based level ids) of each page, first and one past the last.
    static constexpr std::array<std::array<int, 2>, 3> kPages{{{0, 30}, {30, 70}, {70, 141}}};
    // Page views are this part of the canvas height: taller on a narrow (tall) screen.
    static constexpr float kViewShare = 0.7f;
    static constexpr float kViewShareTall = 0.74f;
    static constexpr float kTallAspect = 0.56f;

    // Kept for the scene's description; the pages have fixed sizes.
    int maxLevel = 141;
    // The template of one button (inactive); the pages hold copies of it.
    SceneObject* levelItem = nullptr;
    // Makes one copy of the template under `parent`, switched off (set by the scene).
    std::function<LevelItem*(Transform* parent)> makeItem;
    std::array<Transform*, 3> content{};
    std::array<RectTransform*, 3> scrollView{};
    RectTransform* canvas = nullptr;
    std::vector<SceneObject*> selected;
    std::vector<SceneObject*> btnSelect;
    // Called when the back button has closed the popup (the home screen comes back).
    std::function<void()> onBack;
    // Lays the pages out once their items are built, and again when the views are resized (set by
    // the scene).
    std::function<void()> layOut;

    // Sizes the page views and builds the pages.
    void Start() override;
    // Slides in, holding play.
    void Show();
    // Slides out; Hide() at the end.
    void HideFx();
    void Hide();
    // Shows page `id` (0, 1 or 2) with its tab selected; the button handler clicks first.
    void OnButtonSelect(int id);
    void ShowPage(int id);
    // Slides out and goes back to the home screen.
    void OnButtonBack();
    void OnDisable() override;

    // The page view height for a screen of this aspect (width / height) and canvas height.
    static float ViewHeight(float aspect, float canvasHeight);
    int page() const { return page_; }
    bool built() const { return !items_.empty(); }
    const std::vector<LevelItem*>& items() const { return items_; }

private:
    SlideMotion slide_;
    std::vector<LevelItem*> items_;
    int page_ = 0;
};

}  // namespace mw
