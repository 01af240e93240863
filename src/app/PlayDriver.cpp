// The play commands and dump keys of the automation driver.
#include "app/PlayDriver.h"

#include "app/Driver.h"
#include "app/FindComponent.h"
#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "progress/HomeUI.h"
#include "progress/LevelItem.h"
#include "progress/PopupCubeSkin.h"
#include "progress/PopupChallenge.h"
#include "progress/PopupLevel.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "screens/PopupComplete.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "screens/SettingController.h"
#include "text/Texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

namespace {

// A pixel coordinate within [0, limit].
std::optional<float> ParseCoordinate(const std::string& word, int limit, const char* axis, std::string& error) {
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number: "12px" stops at the p and is refused. from_chars also
    // reads "inf" and "nan", and a NaN would slip through the range test below, where both of its
    // comparisons are false.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        error = "'" + word + "' is not a number of pixels";
        return std::nullopt;
    }
    // Both ends count as on the screen: with a limit of 540, 540 passes and 540.5 is refused.
    if (value < 0 || value > limit) {
        error = std::string(axis) + " " + word + " is off the screen (0 ... " + std::to_string(limit) + ")";
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// Reads x before y, so `error` names the first wrong word. The result already has the input's
// origin at the bottom left, so callers must not convert it again.
std::optional<glm::vec2> ParsePoint(Scene& scene, const std::string& x, const std::string& y, std::string& error) {
    const auto px = ParseCoordinate(x, scene.screen().width, "x", error);
    if (!px) return std::nullopt;
    const auto py = ParseCoordinate(y, scene.screen().height, "y", error);
    if (!py) return std::nullopt;
    return ScriptToInput(scene, {*px, *py});
}

// Press in one frame, release in the next, as a quick tap is.
void TapAt(Driver& d, glm::vec2 input) {
    // The press and the release need a StepFrame each, and the point must be in input coordinates.
    d.StepFrame([input](Scene& s) { s.input().PointerDown(input); });
    d.StepFrame([input](Scene& s) { s.input().PointerUp(input); });
}

// Matches the object's name or a listener's name. PressButton uses it only to tell a hidden button
// from one that does not exist.
bool NamesButton(const Button* button, const std::string& name) {
    return button->gameObject()->name() == name || button->onClick.HasListener(name);
}

// A button in a scroll list, outside its viewport: the list is scrolled to show it in the middle, as
// a player scrolls to it, and a frame runs so that it is laid out where it now stands. False when
// the button is in no scroll list.
bool ScrollIntoView(Driver& d, Button* button) {
    // Climbs from the button until `t` is a direct child of a list's content, since the button may
    // sit deeper inside its list item. The position used below must be that of the item, not of
    // the button within it.
    for (Transform* t = button->gameObject()->transform(); t->parent() != nullptr; t = t->parent()) {
        Transform* content = t->parent();
        if (content->parent() == nullptr) break;
        // The list is looked for on the object directly above the content, and its `content` must
        // be this very parent; otherwise the climb goes on one level up.
        ScrollView* list = content->parent()->gameObject()->GetComponent<ScrollView>();
        if (list == nullptr || list->content == nullptr || list->content->transform() != content) continue;
        const RectTransform* view = list->gameObject()->GetComponent<RectTransform>();
        // The item's y is negated to give its distance below the content's origin, and half the
        // view's height is taken off to bring it to the middle. With y = -1200 and a view 800 high
        // the offset is 1200 - 400 = 800. Without a RectTransform nothing is taken off.
        const float fromTop = -t->localPosition().y;
        list->SetOffset({0.0f, fromTop - (view != nullptr ? view->rect().height * 0.5f : 0.0f)});
        d.RunFrames(1);
        return true;
    }
    return false;
}

// Handler names that were renamed, old to new: a script written for the old name still presses
// the button. Kept for a release, then dropped.
constexpr std::pair<std::string_view, std::string_view> kButtonAliases[] = {
    {"OnButtonChinhSach", "OnButtonPrivacy"},
};

std::string CurrentButtonName(const std::string& name) {
    for (const auto& [before, now] : kButtonAliases)
        if (name == before) return std::string(now);
    return name;
}

// Empty on success, otherwise the reason. The tests run from the most basic obstacle to the last
// one (not found, hidden, not interactable, covered), so the message names the first that applies,
// and nothing is pressed unless all of them pass.
std::string PressButton(Driver& d, const std::string& name) {
    Scene& scene = d.scene();
    EventSystem& events = scene.System<EventSystem>();
    Button* button = events.FindButton(name);
    // Only a button that was found but cannot be reached causes scrolling, and `at` is thrown
    // away. Scrolling runs a frame, in which the scene may change, so the button is looked up
    // again instead of keeping the old pointer.
    if (glm::vec2 at{0.0f}; button != nullptr && !events.IsReachable(button, at) && ScrollIntoView(d, button))
        button = events.FindButton(name);
    if (button == nullptr) {
        // The lookup gave nothing, so all objects of the scene are searched to choose between two
        // messages: a button with this name exists but is hidden, or there is none.
        for (const auto& object : scene.objects())
            if (const Button* b = object->GetComponent<Button>(); b != nullptr && NamesButton(b, name))
                return "button: '" + name + "' is hidden";
        return "button: no button is named or handled by '" + name + "'";
    }
    // A button can be found and still be invisible through the alpha of its canvas groups, so this
    // is tested apart from the lookup.
    if (CanvasGroup::EffectiveAlpha(button->gameObject()) <= 0.0f) return "button: '" + name + "' is hidden";
    if (!button->IsInteractable()) return "button: '" + name + "' cannot be pressed now";
    glm::vec2 point{0.0f};
    // The reachability is asked again because a scroll may have moved the button; `point` receives
    // the place that is then tapped.
    if (!events.IsReachable(button, point))
        return "button: '" + name + "' is covered: a press at its centre would not reach it";
    TapAt(d, point);
    return {};
}

// The board cube of a cell: its Block stands in the cell and has not been taken.
Block* BoardCube(const LevelController& level, int cell) {
    // The list may hold null entries and inactive objects, which are passed over before the Block
    // is read. A matching id is not enough: a cube with PositionSelect of 0 or more has been taken
    // and no longer counts as standing in the cell.
    for (SceneObject* object : level.blockList) {
        if (object == nullptr || !object->activeInHierarchy()) continue;
        Block* block = object->GetComponent<Block>();
        if (block != nullptr && block->id == cell && block->PositionSelect < 0) return block;
    }
    return nullptr;
}

std::string TapCube(Driver& d, const std::string& word) {
    std::string error;
    // The largest int is given as the limit so that the cast to int below cannot change the
    // number.
    const auto cell = ParseCount(word, std::numeric_limits<int>::max(), error);
    if (!cell) return "tap-cube: " + error;
    // The point comes back in input coordinates and goes to TapAt without a conversion.
    const auto point = CubeTapPoint(d.scene(), static_cast<int>(*cell), error);
    if (!point) return "tap-cube: " + error;
    TapAt(d, *point);
    return {};
}

// Lists the names of active popups in the order of the scene's objects. An object is a popup by
// its component, whatever its name; one whose parent is inactive is left out.
nlohmann::json ShownPopups(Scene& scene) {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& object : scene.objects()) {
        // A new popup class must be added to this chain, or it will not show up in the dump.
        const bool popup = object->GetComponent<PopupContinue>() != nullptr ||
                           object->GetComponent<PopupVictory>() != nullptr ||
                           object->GetComponent<PopupConfirm>() != nullptr ||
                           object->GetComponent<PopupComplete>() != nullptr ||
                           object->GetComponent<SettingController>() != nullptr ||
                           object->GetComponent<HomeUI>() != nullptr || object->GetComponent<PopupLevel>() != nullptr ||
                           object->GetComponent<PopupPuzzle>() != nullptr ||
                           object->GetComponent<PopupPuzzleFragment>() != nullptr ||
                           object->GetComponent<PopupCubeSkin>() != nullptr ||
                           object->GetComponent<PopupChallenge>() != nullptr;
        if (popup && object->activeInHierarchy()) names.push_back(object->name());
    }
    return names;
}

}  // namespace

// Only y is turned over: on a screen 960 high, script y 100 becomes input y 860. The height is
// read at each call, so the result holds for the current screen size.
glm::vec2 ScriptToInput(Scene& scene, glm::vec2 script) {
    return {script.x, static_cast<float>(scene.screen().height) - script.y};
}

// The flip is its own inverse: 960 - (960 - 100) is 100 again.
glm::vec2 InputToScript(Scene& scene, glm::vec2 input) { return ScriptToInput(scene, input); }

// Gathers candidate points on the cube in order of preference, then returns the first one that
// passes the screen, physics and interface tests. A null cube is allowed and is reported like one
// without a collider. `why` is written only on failure.
std::optional<glm::vec2> TapPointOf(Scene& scene, const Camera& camera, SceneObject* cube, std::string& why) {
    const BoxCollider* collider = cube != nullptr ? cube->GetComponent<BoxCollider>() : nullptr;
    if (collider == nullptr || !collider->hittable()) {
        why = "it cannot be hit (no live collider)";
        return std::nullopt;
    }
    const BoxCollider::WorldBox& box = collider->worldBox();
    // The rays of the game's own tap: 2000 units long, on the cube's layer.
    constexpr float kReach = 2000.0f;
    // One bit for the cube's layer, so layer 3 gives 8. Colliders on other layers neither stop the
    // ray nor count as hiding the cube.
    const int mask = 1 << cube->layer;

    std::vector<glm::vec3> candidates;
    // Room for the centre and nine points on each of six faces. Fewer are added, because of two
    // opposite faces at most one is turned to the camera.
    candidates.reserve(1 + 6 * 9);
    candidates.push_back(box.center);
    // The ray through the middle of the view stands for the viewing direction at each face. It
    // only thins out the candidates; the raycast below decides what can really be hit.
    const glm::vec3 viewDirection = camera.ScreenPointToRay(glm::vec2(camera.pixelWidth(), camera.pixelHeight()) * 0.5f).direction;
    // Face centres first, then a grid of points inset from the edges, where neighbours hide less.
    constexpr float kOffsets[] = {0.0f, -0.6f, 0.6f};
    // Pass 0 adds the face centres and pass 1 the other eight points of each face. The order
    // matters because the first candidate that passes is the one tapped.
    for (int pass = 0; pass < 2; ++pass) {
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {-1.0f, 1.0f}) {
                const glm::vec3 normal = box.axes[axis] * sign;
                // A face looks at the camera when its normal points against the view. With a view
                // direction of (0, 0, 1) the face with normal (0, 0, -1) gives -1 and stays; the
                // opposite one gives 1 and is dropped, as is a face seen edge-on with 0.
                if (glm::dot(normal, viewDirection) >= 0.0f) continue;  // turned away
                const glm::vec3 faceCentre = box.center + normal * box.halfExtents[axis];
                // The two axes that span the face: for axis 2 these are 0 and 1.
                const int u = (axis + 1) % 3;
                const int v = (axis + 2) % 3;
                for (float a : kOffsets)
                    for (float b : kOffsets) {
                        // The comparison with zero is exact because the offsets come straight from
                        // the table. An offset of 0.6 on a half extent of 0.5 lies 0.3 from the
                        // face's centre, 0.2 short of its edge.
                        const bool centre = a == 0.0f && b == 0.0f;
                        if (centre != (pass == 0)) continue;
                        candidates.push_back(faceCentre + box.axes[u] * (a * box.halfExtents[u]) +
                                             box.axes[v] * (b * box.halfExtents[v]));
                    }
            }
        }
    }

    EventSystem& events = scene.System<EventSystem>();
    const Screen& screen = scene.screen();
    bool underInterface = false;
    for (const glm::vec3& world : candidates) {
        const glm::vec3 projected = camera.WorldToScreenPoint(world);
        const glm::vec2 point{projected.x, projected.y};
        // A point outside the screen cannot be tapped, though another point of the same cube may
        // still be inside.
        if (point.x < 0 || point.y < 0 || point.x > static_cast<float>(screen.width) ||
            point.y > static_cast<float>(screen.height))
            continue;
        RaycastHit hit;
        // The first thing hit must be this cube. A neighbour in front takes the ray, and the next
        // candidate is tried.
        if (!Physics::Raycast(scene, camera.ScreenPointToRay(point), hit, kReach, mask) || hit.gameObject != cube)
            continue;
        // Asked only after the ray has reached the cube, so `underInterface` means that the cube
        // would have been hit here but for the interface.
        if (events.Raycast(point)) {
            underInterface = true;
            continue;
        }
        return point;
    }
    // One point blocked by the interface alone is enough for the first reason, even if other
    // points failed because of neighbouring cubes.
    why = underInterface ? "it is covered by the interface" : "it is not visible from the camera";
    return std::nullopt;
}

std::optional<glm::vec2> CubeTapPoint(Scene& scene, int cell, std::string& error) {
    const LevelController* level = FindComponent<LevelController>(scene);
    if (level == nullptr) {
        error = "the scene has no level controller";
        return std::nullopt;
    }
    const std::string name = "cell " + std::to_string(cell);
    // The range is checked before `blocks` is indexed, and a value below 1 means an empty cell. A
    // filled cell can still give null, when BoardCube finds no active, untaken cube for it.
    Block* block = cell >= 0 && static_cast<size_t>(cell) < level->blocks.size() &&
                           level->blocks[static_cast<size_t>(cell)] >= 1
                       ? BoardCube(*level, cell)
                       : nullptr;
    if (block == nullptr) {
        error = name + " holds no cube on the board";
        return std::nullopt;
    }
    const Camera* camera = Camera::main(scene);
    if (camera == nullptr) {
        error = "the scene has no main camera";
        return std::nullopt;
    }
    std::string why;
    const auto point = TapPointOf(scene, *camera, block->gameObject(), why);
    // The reason is wrapped to name the cell, as in "the cube in cell 7 cannot be tapped: it is
    // not visible from the camera".
    if (!point) error = "the cube in " + name + " cannot be tapped: " + why;
    return point;
}

namespace {

// Pressed in the first frame, moved in each frame of the time given, released in the frame after.
std::string Drag(Driver& d, const Driver::Args& args) {
    std::string error;
    const auto from = ParsePoint(d.scene(), args[0], args[1], error);
    if (!from) return "drag: " + error;
    const auto to = ParsePoint(d.scene(), args[2], args[3], error);
    if (!to) return "drag: " + error;
    const auto seconds = ParseSeconds(args[4], error);
    if (!seconds) return "drag: " + error;
    if (*seconds > 600) return "drag: '" + args[4] + "' is more than 600 seconds";
    const long frames = std::max(1L, FramesForSeconds(*seconds));
    const glm::vec2 a = *from;
    const glm::vec2 b = *to;
    d.StepFrame([a](Scene& s) { s.input().PointerDown(a); });
    for (long i = 1; i <= frames && !d.finished(); ++i) {
        const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames));
        d.StepFrame([p](Scene& s) { s.input().PointerMove(p); });
    }
    d.StepFrame([b](Scene& s) { s.input().PointerUp(b); });
    return {};
}

void AddPointerCommands(Driver& driver) {
    driver.AddCommand("tap", 2, [](Driver& d, const Driver::Args& args) -> std::string {
        std::string error;
        const auto point = ParsePoint(d.scene(), args[0], args[1], error);
        if (!point) return "tap: " + error;
        TapAt(d, *point);
        return {};
    });
    driver.AddCommand("drag", 5, Drag);
    // The settings' language choice, as its button makes it: a table's code, or "system".
    driver.AddCommand("language", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        SettingController* settings = FindComponent<SettingController>(d.scene());
        if (settings == nullptr) return "language: the scene has no settings popup";
        const std::string choice = args[0] == "system" ? std::string() : args[0];
        const std::vector<std::string> offered = Texts::Of(d.scene()).languages();
        if (!choice.empty() && std::find(offered.begin(), offered.end(), choice) == offered.end())
            return "language: '" + args[0] + "' is not a language of the game";
        settings->ChooseLanguage(choice);
        return {};
    });
    driver.AddCommand("tap-cube", 1, [](Driver& d, const Driver::Args& args) -> std::string {
        return TapCube(d, args[0]);
    });
    // The name may have several words: a handler with its argument ("OnButtonSelect 2") or an
    // object's name ("LEVEL 100").
    driver.AddCommand("button", Driver::kAnyArgCount, [](Driver& d, const Driver::Args& args) -> std::string {
        if (args.empty()) return "'button' takes a name";
        std::string name = args[0];
        for (size_t i = 1; i < args.size(); ++i) name += ' ' + args[i];
        return PressButton(d, CurrentButtonName(name));
    });
}

// The home screen and the level selection: what is shown, the page, each level button's state.
nlohmann::json ScreensDump(Scene& scene) {
    const GameController* game = FindComponent<GameController>(scene);
    if (game == nullptr) return nullptr;
    nlohmann::json j;
    if (const HomeUI* home = game->screens().popups().home)
        j["home"] = {{"shown", home->gameObject()->activeSelf()}, {"showing", home->showing()},
                     {"play", home->btnContinue != nullptr && home->btnContinue->activeSelf()}};
    // The settings popup's six switches, on or off, as the player sees them.
    if (const SettingController* settings = game->screens().popups().settings)
        j["settings"] = {{"shown", settings->gameObject()->activeSelf()},
                         {"sound", SettingController::Sound == 1},
                         {"music", SettingController::Music == 1},
                         {"vibration", SettingController::Vibration == 1},
                         {"relaxed", PlayChoices::relaxed},
                         {"pictureAssist", PlayChoices::pictureMarks},
                         {"lessMotion", PlayChoices::lessMotion},
                         {"languageChoice", Texts::Of(scene).choice()}};
    if (const PopupLevel* levels = game->screens().popups().levels) {
        nlohmann::json locked = nlohmann::json::array();
        nlohmann::json completed = nlohmann::json::array();
        nlohmann::json current = nullptr;
        bool shaking = false;
        // The buttons of the page shown (the others are read again when their page is shown).
        for (const LevelItem* item : levels->items()) {
            if (!item->gameObject()->activeInHierarchy()) continue;
            if (!item->playable()) locked.push_back(item->Id + 1);
            if (item->completed()) completed.push_back(item->Id + 1);
            if (item->current()) current = item->Id + 1;
            shaking = shaking || item->shaking();
        }
        j["levels"] = {{"shown", levels->gameObject()->activeSelf()}, {"page", levels->page()},
                       {"built", levels->built()}, {"locked", std::move(locked)},
                       {"completed", std::move(completed)}, {"current", std::move(current)},
                       {"shaking", shaking}};
    }
    return j;
}

// The tray in slot order: each cube's cell, item value and slot (its index in the tray).
nlohmann::json TrayDump(Scene& scene) {
    const GameController* game = FindComponent<GameController>(scene);
    if (game == nullptr) return nullptr;
    nlohmann::json tray = nlohmann::json::array();
    for (size_t i = 0; i < game->flow().tray().size(); ++i) {
        const Block* b = game->flow().tray().ListSelect()[i];
        if (b == nullptr) continue;
        tray.push_back({{"id", b->id}, {"value", b->Value}, {"slot", static_cast<int>(i)}});
    }
    return tray;
}

nlohmann::json CountersDump(Scene& scene) {
    const GameController* game = FindComponent<GameController>(scene);
    if (game == nullptr) return nullptr;
    return {{"TotalStar", game->wallet().stars()}, {"Combo", game->flow().combo()},
            {"TimeCombo", game->flow().comboTime()}, {"TimeComboMax", game->flow().comboWindow()},
            {"TimePush", game->clock().used()},   {"MaxTime", game->clock().allowed()},
            {"CountHint", game->wallet().hints()}, {"CountUndo", game->wallet().undos()},
            {"coin", game->wallet().coins()},           {"TurnGame", game->flow().tray().TurnGame()}};
}

void AddPlayDumpKeys(Driver& driver) {
    driver.AddDumpKey("popups", [](Scene& scene) -> nlohmann::json { return ShownPopups(scene); });
    driver.AddDumpKey("screens", ScreensDump);
    driver.AddDumpKey("tray", TrayDump);
    // The language the texts are shown in ("fr", "pt_BR").
    driver.AddDumpKey("language", [](Scene& scene) -> nlohmann::json { return Texts::Of(scene).language(); });
    driver.AddDumpKey("counters", CountersDump);
    driver.AddDumpKey("tutorial", [](Scene& scene) -> nlohmann::json {
        const LevelController* level = FindComponent<LevelController>(scene);
        if (level == nullptr) return nullptr;
        return {{"playTut", level->tutorial.playTut}, {"StepTut", level->tutorial.StepTut}};
    });
}

}  // namespace

void AddPlayCommands(Driver& driver) {
    AddPointerCommands(driver);
    AddPlayDumpKeys(driver);
}

}  // namespace mw
