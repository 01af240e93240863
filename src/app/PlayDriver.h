// Driver commands of play: taps and drags in screen pixels, a tap on a cube of the board, a press of
// a button by handler or object name; and the dump keys tray, counters, tutorial and popups.
//
// Script coordinates are screen pixels with the origin at the top left, x to the right and y down,
// as a screenshot shows them; the input's own origin is the bottom left, and the commands convert.
#pragma once

#include <glm/vec2.hpp>

namespace mw {

class Driver;
class Scene;

void AddPlayCommands(Driver& driver);

// A script point (origin top left) as the input sees it (origin bottom left), and back.
glm::vec2 ScriptToInput(Scene& scene, glm::vec2 script);
glm::vec2 InputToScript(Scene& scene, glm::vec2 input);

}  // namespace mw
