// Driver commands of play: taps and drags in screen pixels, a tap on a cube of the board, a press of
// a button by handler or object name; and the dump keys tray, counters, tutorial and popups.
//
// Script coordinates are screen pixels with the origin at the top left, x to the right and y down,
// as a screenshot shows them; the input's own origin is the bottom left, and the commands convert.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace mw {

class Camera;
class Driver;
class Scene;
class SceneObject;

void AddPlayCommands(Driver& driver);

// A script point (origin top left) as the input sees it (origin bottom left), and back.
glm::vec2 ScriptToInput(Scene& scene, glm::vec2 script);
glm::vec2 InputToScript(Scene& scene, glm::vec2 input);

// Where a player would tap to take `cube`: a screen point (input origin, bottom left) whose ray from
// `camera` hits that cube's collider first among the colliders of its layer, with no interface
// element over it. The projected centre is tried first, then points on the faces turned to the
// camera. Null with the reason in `why` when there is none.
std::optional<glm::vec2> TapPointOf(Scene& scene, const Camera& camera, SceneObject* cube, std::string& why);

// Where to tap to take the board cube of `cell` (input origin); null, with the reason in `error`,
// when that cell holds no cube or its cube cannot be tapped.
std::optional<glm::vec2> CubeTapPoint(Scene& scene, int cell, std::string& error);

}  // namespace mw
