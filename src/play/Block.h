// Block: the behaviour on every cube. It knows the cube's cell and item value and moves the cube
// by itself: the fly-in onto the board, the flight into a tray slot, the return flight of an undo,
// the fly-away with its fade, the fail bounce, and the crush of a triple on arrival.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace mw {

class MeshRenderer;
class FadingObject;
class Transform;
class SceneObject;

class Block : public Behaviour {
public:
    MeshRenderer* Mesh = nullptr;
    int id = 0;
    int Value = 0;
    Transform* Target = nullptr;
    glm::vec3 targetPos{0.0f};
    glm::vec3 targetRot{0.0f};
    float delayTime = 0;
    float moveTime = 0;
    int Turn = 0;
    int PositionSelect = -1;
    FadingObject* fading = nullptr;
    bool canCollide = false;
    SceneObject* sourceObj = nullptr;
    glm::vec3 dirMove{0.0f};
    bool canInteract = false;

    // Tray flight to slot `tf` in `timeMove` seconds; with `destroy` the arrival crushes this cube
    // and the two partners.
    void MoveTo(Transform* tf, float timeMove, bool destroy = false, Block* block1 = nullptr,
                Block* block2 = nullptr);
    // Return flight to targetPos (undo).
    void MoveTo3();
    void MoveAway();
    void FailMove(const glm::vec3& target);
    // Crush: an explosion, then the cube shrinks to nothing and DoneRemove ends it.
    void Remove();
    // The pooled cube's start pose.
    void ResetBlock();
    // The fly-in onto the board starts after `delay` seconds (delayTime).
    void StartFlyIn(float delay);
    void PuzzleBlockDisappear() {}
    void DoneRemove();

    void Update() override;
    // Back to the pool: every motion and tween of the cube ends here, so that none of them reaches
    // the cube once a later board has taken it again.
    void OnDisable() override;

    // On its way to a crush (flying to complete a triple, or shrinking away): no tap may take it.
    bool claimed() const { return claimed_; }

    bool flyingIn() const { return movingToPos1; }
    bool inTrayFlight() const { return movingToPos2; }
    bool inReturnFlight() const { return movingToPos3; }
    bool flyingAway() const { return movingAway; }

private:
    void ArriveInTray();
    glm::vec3 OriginPos() const;
    void StopMotions();

    bool claimed_ = false;

    bool movingAway = false;
    float speed = 0;
    float acc = 0;
    bool hide = false;
    bool movingToPos1 = false;
    bool movingToPos2 = false;
    bool movingToPos3 = false;
    float TimeMove2 = 0;
    bool IsDestroy = false;
    float timeMovingCount = 0;
    float movingToPosSpeed = 0;
    Block* Block1 = nullptr;
    Block* Block2 = nullptr;
    bool failMove = false;
    bool failMoveBack = false;
    glm::vec3 failMovetarget{0.0f};
    glm::vec3 originPos{0.0f};
    glm::vec3 StartPosMove2{0.0f};
    glm::vec3 StartRotMove2{0.0f};
    glm::vec3 StartScaleMove2{0.0f};
    glm::vec3 StartPosMove3{0.0f};
    glm::vec3 StartRotMove3{0.0f};
    glm::vec3 StartScaleMove3{0.0f};
};

// The star's-crush wait and the fade of a flying-away cube, as timed sequences of the cube.
Sequence DelayFxStar();
Sequence FadeObjectOut(Block& block, FadingObject& f);

}  // namespace mw
