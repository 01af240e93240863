// PlayScreenParts: the play screen's labels, images and effect objects that play draws on, as the
// scene makes them. The scene fills it while it builds (scene/BoardScene.cpp, PlayObjects.cpp,
// PlayScreen.cpp, ChallengeScene.cpp); play only shows its state on them and never reads state back.
// Every part may be missing (null or empty): a controller in a test without a screen still plays.
#pragma once

#include <functional>
#include <vector>

namespace mw {

class CanvasGroup;
class Image;
class SceneObject;
class Text;
class Transform;

struct PlayScreenParts {
    // The top bar and the clock.
    Text* levelLabel = nullptr;  // "Level 12"
    Text* starCount = nullptr;
    Text* clock = nullptr;                 // empty on an untimed level
    SceneObject* noLimitPill = nullptr;    // stands in the clock's place on untimed levels

    // The boosters' counts, and the advertisement badge shown in a count's place when it is spent.
    Text* hintCount = nullptr;
    Text* undoCount = nullptr;
    SceneObject* hintAdBadge = nullptr;
    SceneObject* undoAdBadge = nullptr;

    // The combo panel (comboLabel's parent, shown and hidden whole): the label, its flash and the
    // bar of the time left to the next match.
    Text* comboLabel = nullptr;
    Image* comboFlash = nullptr;
    Image* comboTimer = nullptr;

    // A crush's three stars and the point they fly to (under the star counter).
    std::vector<SceneObject*> crushStars;
    Transform* starTarget = nullptr;
    // The explosion template (inactive), where more are made and how.
    SceneObject* explosion = nullptr;
    Transform* explosionParent = nullptr;
    std::function<SceneObject*(Transform*)> makeExplosion;
    // The victory's bursts, shown one after another before the victory popup.
    std::vector<SceneObject*> victoryEffects;

    // The top bar's feature buttons by index: [0] the skin button, [2] the challenge button; each
    // wobbles for attention until it is first pressed.
    std::vector<SceneObject*> featureButtons;
    SceneObject* bannerBackdrop = nullptr;   // behind the banner advertisement
    SceneObject* removeAdsButton = nullptr;
    Text* editModeLabel = nullptr;           // the level editor's "Create" / "Delete"
    // The top bar's buttons together (restart, settings, skins, challenges): held from a level's
    // last crush until the next board, so that nothing opens under the victory popup.
    CanvasGroup* topBarGroup = nullptr;

    void HoldTopBar(bool held) const;

    // The star counter shows `stars`.
    void ShowStars(int stars) const;
    // A booster's count, or its advertisement badge when none is left.
    void ShowHints(int count) const;
    void ShowUndos(int count) const;
};

}  // namespace mw
