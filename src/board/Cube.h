// Cube: what the board knows of each cube: its cell and item value, its mesh, the place and turn
// it stands at, its fly-in onto the board and whether it has landed (can be taken). What play
// does with a cube (the flights into and out of the tray, the crush) is play's Block, built on it.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace mw {

class MeshRenderer;

class Cube : public Behaviour {
public:
    // A cube's scale on the board (its local scale in the tray is 1).
    static constexpr float kNormalScale = 10.0f;

    MeshRenderer* Mesh = nullptr;
    int id = 0;       // the cell in the level's grid
    int Value = 0;    // the item (1-based into the catalogue's items)
    glm::vec3 targetPos{0.0f};
    glm::vec3 targetRot{0.0f};
    float delayTime = 0;  // seconds before the fly-in starts
    float moveTime = 0;
    int Turn = 0;              // the order in which the tray took it
    int PositionSelect = -1;   // its tray slot; -1 on the board
    bool canInteract = false;  // landed: a tap may take it

    // The pooled cube's start pose, every motion stopped.
    virtual void ResetBlock();
    // The fly-in onto the board starts after `delay` seconds (delayTime).
    void StartFlyIn(float delay);
    // The fly-in delay of a cube at grid position (x, y, z) of a sizeX x sizeY x heightZ board:
    // 0.15 s for every 10 units from the centre, 0.01 s at the very centre.
    static float GetDelayTime(int sizeX, int sizeY, int heightZ, float x, float y, float z);
    bool flyingIn() const { return movingToPos1; }
    // Leaves the board for good (the challenge's escape booster): play flies it away.
    virtual void MoveAway() = 0;

    void Update() override;
    void OnDisable() override;

protected:
    // One frame of the fly-in; it lands the cube at targetPos and lets it be taken.
    void StepFlyIn(float dt);
    // Waiting for its fly-in or flying in.
    bool flyInPending() const { return delayTime > 0 || movingToPos1; }
    void StopFlyIn();

private:
    bool movingToPos1 = false;
    float movingToPosSpeed = 0;
};

}  // namespace mw
