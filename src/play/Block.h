// Block: the behaviour on every cube, play's side of the board's Cube (its cell, item and fly-in).
// It moves the cube by itself: the flight into a tray slot, the return flight of an undo, the
// fly-away with its fade, the fail bounce, and the crush of a triple on arrival. What it reaches of
// the others (the gameplay controller, its level, the sound) it is handed as the pool makes it.
#pragma once

#include "board/Cube.h"
#include "play/CubeHost.h"

#include <glm/vec3.hpp>

#include <utility>

namespace mw {

class FadingObject;
class Transform;
class SceneObject;

class Block : public Cube {
public:
    Transform* Target = nullptr;
    FadingObject* fading = nullptr;
    bool canCollide = false;
    SceneObject* sourceObj = nullptr;
    glm::vec3 dirMove{0.0f};

    // The peers it reaches, handed over as the cube is made; a cube without them moves on its own
    // and skips the rest.
    void UsePeers(CubePeers peers) { peers_ = std::move(peers); }
    const CubePeers& peers() const { return peers_; }

    // Tray flight to slot `tf` in `timeMove` seconds; with `destroy` the arrival crushes this cube
    // and the two partners.
    void MoveTo(Transform* tf, float timeMove, bool destroy = false, Block* block1 = nullptr,
                Block* block2 = nullptr);
    // Return flight to targetPos (undo).
    void MoveTo3();
    void MoveAway() override;
    void FailMove(const glm::vec3& target);
    // Crush: an explosion, then the cube shrinks to nothing and DoneRemove ends it.
    void Remove();
    // The pooled cube's start pose, every motion and tween stopped.
    void ResetBlock() override;
    void DoneRemove();

    void Update() override;
    // Back to the pool: every motion and tween of the cube ends here, so that none of them reaches
    // the cube once a later board has taken it again.
    void OnDisable() override;

    // On its way to a crush (flying to complete a triple, or shrinking away): no tap may take it.
    bool claimed() const { return claimed_; }

    bool inTrayFlight() const { return movingToPos2; }
    bool inReturnFlight() const { return movingToPos3; }
    bool flyingAway() const { return movingAway; }

private:
    void ArriveInTray();
    glm::vec3 OriginPos() const;
    void StopMotions();

    CubePeers peers_;
    bool claimed_ = false;

    bool movingAway = false;
    float speed = 0;
    float acc = 0;
    bool hide = false;
    bool movingToPos2 = false;
    bool movingToPos3 = false;
    float TimeMove2 = 0;
    bool IsDestroy = false;
    float timeMovingCount = 0;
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
Sequence DelayFxStar(Handle<SoundController> sound);
Sequence FadeObjectOut(Block& block, FadingObject& f);

}  // namespace mw
