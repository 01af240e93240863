// The renderer interface: draws a scene as one camera sees it. Every renderer builds the same draw
// list and fills the same counters, so a headless run (NullRenderer) counts the calls a window would
// make.
#pragma once

#include "platform/render/DrawList.h"

namespace mw {

class Scene;
class Camera;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(Scene& scene, const Camera& camera) = 0;

    // The counters of the last Render: the world's batches plus whatever the renderer adds (the
    // background, the user interface).
    const RenderStats& stats() const { return stats_; }
    const DrawList& drawList() const { return list_; }
    // The next Render builds its draw list anew.
    void InvalidateDrawList() { list_.Invalidate(); }

protected:
    DrawList list_;
    RenderStats stats_;
};

// Builds the draw list and counts; draws nothing.
class NullRenderer final : public Renderer {
public:
    void Render(Scene& scene, const Camera& camera) override;
};

}  // namespace mw
