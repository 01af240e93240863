// Block: the cube's own motions, frame by frame, and its crush.
#include "play/Block.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "play/FadingObject.h"
#include "screens/SoundController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mw {

namespace {

// Less motion: a star fades where its cube was and then waits at the counter, as a flown one does.
void FadeStarAway(Scene& scene, SceneObject* star, glm::vec3 to) {
    // With no sprite there is nothing to fade, so the star jumps straight to its goal.
    auto* sprite = star->GetComponent<SpriteRenderer>();
    if (sprite == nullptr) {
        star->transform()->SetPosition(to);
        return;
    }
    const glm::vec4 colour = sprite->color;
    // The tweened factor multiplies the sprite's own alpha, so a star of alpha 0.8 stands at 0.4
    // halfway. The colour is put back on completion because the same ListStar objects serve the
    // next crush and would otherwise stay invisible.
    scene.tweens().Value(star, 1.0f, 0.0f, 0.3f).SetEase(Ease::Linear)
        .OnUpdate([sprite, colour](float a) { sprite->color = {colour.r, colour.g, colour.b, colour.a * a}; })
        .OnComplete([star, sprite, colour, to] {
            sprite->color = colour;
            star->transform()->SetPosition(to);
        });
}

// Steps at most maxDelta and lands exactly on the target instead of overshooting: from 0 to 10 in
// steps of 4 it gives 4, 8, 10. The bounce relies on that exact landing to notice that a leg is
// over.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

bool NearlyEqual(const glm::vec3& a, const glm::vec3& b) {
    // The squared distance is compared, so 1e-10 stands for a gap of 1e-5 units.
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

void Block::MoveTo(Transform* tf, float timeMove, bool destroy, Block* block1, Block* block2) {
    // A fly-in still running would pull the cube back toward its cell in the slot's coordinates.
    StopFlyIn();
    transform()->SetParent(tf, true);
    StartPosMove2 = transform()->position();
    StartRotMove2 = transform()->localEulerAngles();
    StartScaleMove2 = transform()->localScale();
    Block1 = block1;
    Block2 = block2;
    Target = tf;
    IsDestroy = destroy;
    if (destroy) claimed_ = true;
    TimeMove2 = timeMove;
    movingToPos2 = true;
    SetIdle(false);
}

void Block::MoveTo3() {
    if (LevelController* board = peers_.level.get(); board != nullptr) transform()->SetParent(board->blockParent, true);
    StartPosMove3 = transform()->localPosition();
    StartRotMove3 = transform()->localEulerAngles();
    StartScaleMove3 = transform()->localScale();
    movingToPos2 = false;
    movingToPos3 = true;
    SetIdle(false);
}

glm::vec3 Block::OriginPos() const {
    const CubeHost* game = peers_.game.get();
    LevelController* board = peers_.level.get();
    if ((game != nullptr && game->InEndlessMode()) || board == nullptr) return transform()->localPosition();
    return board->GetOriginPos(id);
}

void Block::MoveAway() {
    if (movingAway) return;
    const CubeHost* game = peers_.game.get();
    LevelController* board = peers_.level.get();
    if (game != nullptr && game->InEditMode()) {
        // The pool forgets the cube too: it would otherwise hand out a destroyed object later.
        if (board != nullptr) board->ForgetCube(gameObject());
        scene().Destroy(gameObject());
        return;
    }
    originPos = OriginPos();
    dirMove = transform()->localRotation() * glm::vec3(0, -1, 0);
    const float base = game != nullptr ? game->Motion().movingAwaySpeed : 0.0f;
    speed = transform()->localScale().x / 10.0f * base;
    acc = base / 10.0f;
    movingAway = true;
    SetIdle(false);
}

// Starts a bounce of two legs, out to `target` and back to originPos. Further calls are ignored
// until both are done, so quick taps cannot restart it from a displaced position.
void Block::FailMove(const glm::vec3& target) {
    if (failMove || failMoveBack) return;
    const glm::vec3 d = target - transform()->localPosition();
    // Normalizing a zero vector would give NaN, hence the separate case for a cube already at the
    // target.
    dirMove = glm::length(d) > 0 ? glm::normalize(d) : glm::vec3(0);
    failMovetarget = target;
    failMove = true;
    canCollide = true;
    originPos = OriginPos();
    SetIdle(false);
}

void Block::ResetBlock() {
    StopMotions();
    Cube::ResetBlock();
}

void Block::StopMotions() {
    scene().tweens().Cancel(gameObject());
    StopFlyIn();
    movingToPos2 = false;
    movingToPos3 = false;
    movingAway = false;
    hide = false;
    failMove = false;
    failMoveBack = false;
    timeMovingCount = 0;
    IsDestroy = false;
    Block1 = nullptr;
    Block2 = nullptr;
    claimed_ = false;
}

void Block::OnDisable() { StopMotions(); }

void Block::Remove() {
    claimed_ = true;
    if (CubeHost* game = peers_.game.get(); game != nullptr) {
        if (SceneObject* fx = game->TakeExplosion(); fx != nullptr) {
            fx->transform()->SetPosition(transform()->position());
            fx->SetActive(true);
            if (auto* particles = fx->GetComponent<ParticleSystem>()) particles->Play();
        }
    }
    scene().tweens().Scale(gameObject(), glm::vec3(0), 0.3f).OnComplete([this] { DoneRemove(); });
}

void Block::DoneRemove() {
    gameObject()->SetActive(false);
    if (CubeHost* game = peers_.game.get(); game != nullptr) game->CloseUpTray(0.1f);
}

void Block::ArriveInTray() {
    const CubeHost* game = peers_.game.get();
    if (game != nullptr && game->CrushStars().size() >= 3 && Block1 != nullptr && Block2 != nullptr) {
        const std::vector<SceneObject*>& stars = game->CrushStars();
        const Block* sources[3] = {this, Block1, Block2};
        for (int i = 0; i < 3; ++i) {
            SceneObject* star = stars[static_cast<size_t>(i)];
            star->transform()->SetPosition(sources[i]->transform()->position());
        }
        StartCoroutine(DelayFxStar(peers_.sound));
        const Transform* target = game->StarTarget();
        const glm::vec3 goal = target != nullptr ? target->position() : glm::vec3(0);
        for (int i = 0; i < 3; ++i) {
            SceneObject* star = stars[static_cast<size_t>(i)];
            const glm::vec3 to{goal.x, goal.y, star->transform()->position().z};
            if (PlayChoices::lessMotion)
                FadeStarAway(scene(), star, to);
            else
                scene().tweens().Move(star, to, 0.8f).SetEase(Ease::Linear);
        }
    }
    if (SoundController* sound = peers_.sound.get(); sound != nullptr && game != nullptr)
        sound->PlaySoundClickTang(game->Combo() - 1);
    Remove();
    if (Block1 != nullptr) Block1->Remove();
    if (Block2 != nullptr) Block2->Remove();
}

void Block::Update() {
    const float dt = time().deltaTime;
    Transform* t = transform();

    StepFlyIn(dt);

    if (movingToPos2) {
        timeMovingCount += dt;
        const float f = TimeMove2 > 0 ? std::clamp(timeMovingCount / TimeMove2, 0.0f, 1.0f) : 1.0f;
        t->SetPosition(StartPosMove2 + (Target->position() - StartPosMove2) * f);
        t->SetLocalEulerAngles(StartRotMove2 * (1.0f - f));
        t->SetLocalScale(StartScaleMove2 + (glm::vec3(1) - StartScaleMove2) * f);
        if (timeMovingCount >= TimeMove2) {
            timeMovingCount = 0;
            t->SetPosition(Target->position());
            t->SetRotation(Target->rotation());
            movingToPos2 = false;
            canInteract = true;
            if (IsDestroy) ArriveInTray();
        }
    }

    if (movingToPos3) {
        timeMovingCount += dt;
        const float f = std::clamp(4 * timeMovingCount, 0.0f, 1.0f);
        t->SetLocalPosition(StartPosMove3 + (targetPos - StartPosMove3) * f);
        t->SetLocalEulerAngles(StartRotMove3 + (targetRot - StartRotMove3) * f);
        t->SetLocalScale(StartScaleMove3 + (glm::vec3(kNormalScale) - StartScaleMove3) * f);
        if (timeMovingCount >= 0.25f) {
            timeMovingCount = 0;
            t->SetLocalPosition(targetPos);
            t->SetLocalEulerAngles(targetRot);
            t->SetLocalScale(glm::vec3(kNormalScale));
            movingToPos3 = false;
            canInteract = true;
        }
    }

    if (movingAway) {
        t->SetLocalPosition(t->localPosition() + (t->localRotation() * glm::vec3(0, -1, 0)) * speed * dt);
        speed += acc * dt;
        if (!hide && glm::distance(t->localPosition(), originPos) >= 10.0f) {
            hide = true;
            if (fading != nullptr) StartCoroutine(FadeObjectOut(*this, *fading));
        }
    }

    const CubeHost* game = peers_.game.get();
    const float awaySpeed = game != nullptr ? game->Motion().movingAwaySpeed : 0.0f;
    if (failMove) {
        if (NearlyEqual(t->localPosition(), failMovetarget)) {
            failMove = false;
            failMoveBack = true;
        }
        t->SetLocalPosition(MoveTowards(t->localPosition(), failMovetarget, awaySpeed * dt));
    }
    if (failMoveBack) {
        if (NearlyEqual(t->localPosition(), originPos)) {
            failMove = false;
            failMoveBack = false;
            sourceObj = nullptr;
        }
        t->SetLocalPosition(MoveTowards(t->localPosition(), originPos, awaySpeed * 0.8f * dt));
    }

    // A cube at rest leaves the frame loop until one of the motions above is started again.
    if (!flyInPending() && !movingToPos2 && !movingToPos3 && !movingAway && !failMove && !failMoveBack)
        SetIdle(true);
}

Sequence DelayFxStar(Handle<SoundController> sound) {
    co_await Wait(0.8f);
    if (SoundController* player = sound.get(); player != nullptr) player->PlaySoundEatStar();
}

Sequence FadeObjectOut(Block& block, FadingObject& f) {
    const Handle<CubeHost>& game = block.peers().game;
    const int fps = game != nullptr && game->Motion().fadeFPS > 0 ? game->Motion().fadeFPS : 30;
    const float w = 1.0f / static_cast<float>(fps);
    int tick = 1;
    // The picture slot is replaced on every board build, so the record is taken afresh here.
    f.ResetRenderer();
    for (size_t i = 0; i < f.Materials.size(); ++i) {
        Material& m = *f.Materials[i];
        m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
        m.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
        m.SetInt("_ZWrite", 0);
        m.EnableKeyword("_ALPHABLEND_ON");
        m.renderQueue = queues::kTransparent * static_cast<int>(i + 1);
    }
    if (f.Materials.empty() || !f.Materials.front()->HasProperty("_Color")) co_return;
    for (;;) {
        const float faded = game != nullptr ? game->Motion().fadedAlpha : 0.2f;
        const float fadeSpeed = game != nullptr ? game->Motion().fadeSpeed : 1.0f;
        if (f.Materials.front()->color().a > faded) {
            const float k = std::clamp(fadeSpeed * w * static_cast<float>(tick), 0.0f, 1.0f);
            const float alpha = f.InitialAlpha + (faded - f.InitialAlpha) * k;
            for (const MaterialPtr& m : f.Materials)
                if (m->HasProperty("_Color")) m->SetAlpha(alpha);
            ++tick;
            co_await Wait(w);
        } else {
            block.gameObject()->SetActive(false);
            co_return;
        }
    }
}

}  // namespace mw
