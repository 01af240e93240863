/*
 * Slides a screen's object in or out with a tween and keeps the running tween's id, so that each
 * new slide cancels the one before it.
 */
#include "screens/SlideMotion.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <utility>

namespace mw {

void SlideMotion::Stop(Behaviour& owner) {
    if (id_ != 0) owner.scene().tweens().Cancel(id_);
    id_ = 0;
}

void SlideMotion::In(Behaviour& owner) {
    Stop(owner);
    owner.gameObject()->SetActive(true);
    id_ = owner.scene().tweens().MoveLocal(owner.gameObject(), kShown, kSeconds).OnComplete([this] { id_ = 0; }).id();
}

void SlideMotion::Out(Behaviour& owner, std::function<void()> hide) {
    Stop(owner);
    id_ = owner.scene()
              .tweens()
              .MoveLocal(owner.gameObject(), kAway, kSeconds)
              .OnComplete([this, hide = std::move(hide)] {
                  // Cleared before `hide` runs, so a slide started from inside `hide` keeps its
                  // own id.
                  id_ = 0;
                  if (hide) hide();
              })
              .id();
}

}  // namespace mw
