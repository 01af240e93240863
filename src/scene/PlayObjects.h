// The play objects of the play scene: the turnable stack with its cube parent and cube factory,
// the seven tray slots, the star burst, the explosion effects and the play screen's counters,
// wired into the level and gameplay controllers.
#pragma once

#include <vector>

namespace mw {

struct CubePeers;
class Scene;
class SceneObject;
class Transform;
class RigidBody;
class Text;
class GameController;
class LevelController;

struct PlayObjects {
    SceneObject* cubeRotate = nullptr;  // the stack's pivot, carrying its rigid body
    RigidBody* stackBody = nullptr;
    Transform* blockParent = nullptr;
    SceneObject* baseBlock = nullptr;  // the cube template, kept inactive
    std::vector<Transform*> slots;     // the tray, leftmost first
    std::vector<SceneObject*> stars;
    Transform* positionStar = nullptr;
    SceneObject* effectExplore = nullptr;  // the explosion template, kept inactive
    Text* textStar = nullptr;
    Text* textCombo = nullptr;
};

// The layer of the cubes, hit by the selection ray.
inline constexpr int kBlockLayer = 8;
// A cube on the board: the unit cube mesh at this scale, one grid cell wide.
inline constexpr float kCubeScale = 10.0f;
// Each tray slot scales its cube (local scale 1) to this size.
inline constexpr float kTraySlotScale = 11.0f;
inline constexpr float kTraySlotSpacing = 11.8f;
inline constexpr float kTrayY = -59.0f;

// One cube like the template: a Block handed `peers`, its fade record, a unit box collider on the
// cube layer and the rounded cube with its three materials (picture, body, edges). Made active
// under `parent`.
SceneObject* MakeBlockObject(Scene& scene, Transform* parent, const CubePeers& peers);
// One explosion burst that switches itself off when its particles are gone.
SceneObject* MakeExplosion(Scene& scene, Transform* parent);

// Creates the play objects and wires them into `game` and `level`.
PlayObjects AddPlayObjects(Scene& scene, GameController& game, LevelController& level);

}  // namespace mw
