// CubeHost: what a cube's motions ask of the gameplay controller (its modes, how cubes fly away and
// fade, the crush's explosion, stars and sound pitch, the tray closing up), and CubePeers, what
// every Block is handed as the pool makes it. The controller implements CubeHost privately; a cube
// holds it by handle, so a cube whose controller, level or sound is gone skips that part.
#pragma once

#include "platform/core/Handle.h"

#include <vector>

namespace mw {

class LevelController;
class SceneObject;
class SoundController;
class Transform;

// How a cube moves when it flies away and fades (content/settings.json).
struct CubeMotion {
    float movingAwaySpeed = 100;
    float fadeSpeed = 1;
    int fadeFPS = 30;
    float fadedAlpha = 0.2f;
};

class CubeHost {
public:
    virtual const CubeMotion& Motion() const = 0;
    // Endless mode: a cube flies away from where it stands, not from its cell.
    virtual bool InEndlessMode() const = 0;
    // The level editor: a cube sent away is deleted instead.
    virtual bool InEditMode() const = 0;
    // A free explosion effect from the pool, switched on; null when none can be had.
    virtual SceneObject* TakeExplosion() = 0;
    // The stars a crush sends from its three cubes to the counter at StarTarget.
    virtual const std::vector<SceneObject*>& CrushStars() const = 0;
    virtual Transform* StarTarget() const = 0;
    // The combo of the match the crush belongs to: the crush's sound rises with it.
    virtual int Combo() const = 0;
    // A crushed cube is gone: the tray closes up over `seconds`.
    virtual void CloseUpTray(float seconds) = 0;

protected:
    ~CubeHost() = default;
};

// What a Block reaches: the controller, the level whose pool made it, the sound.
struct CubePeers {
    Handle<CubeHost> game;
    Handle<LevelController> level;
    Handle<SoundController> sound;
};

}  // namespace mw
