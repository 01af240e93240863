// The renderer that draws nothing.
#include "platform/render/Renderer.h"

namespace mw {

void NullRenderer::Render(Scene& scene, const Camera& camera) {
    list_.Build(scene, camera);
    stats_ = list_.stats();
}

}  // namespace mw
