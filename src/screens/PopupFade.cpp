/*
 * Runs one value tween at a time for its owner, feeding each value to the caller's step.
 */
#include "screens/PopupFade.h"

#include "platform/core/Scene.h"

#include <utility>

namespace mw {

void PopupFade::Start(Behaviour& owner, float from, float to, std::function<void(float)> step,
                      std::function<void()> done) {
    TweenRunner& tweens = owner.scene().tweens();
    if (id_ != 0) tweens.Cancel(id_);
    step(from);
    id_ = tweens.Value(owner.gameObject(), from, to, kSeconds)
              .SetEase(Ease::Linear)
              .OnUpdate(std::move(step))
              .OnComplete([this, done = std::move(done)] {
                  // Cleared before done runs, so a fade that done itself starts keeps its id.
                  id_ = 0;
                  if (done) done();
              })
              .id();
}

}  // namespace mw
