// CubePool: every cube object the board has made, switched off and handed out again rather than
// destroyed. Clearing the board frees the whole pool; a build that runs out looks through the pool
// once for cubes switched off since, then makes new ones with `makeBlock`.
#pragma once

#include <functional>
#include <vector>

namespace mw {

class Cube;
class SceneObject;
class Transform;

class CubePool {
public:
    // Makes one more cube like `baseBlock` under the given parent, inactive (set by the scene).
    std::function<SceneObject*(Transform*)> makeBlock;
    SceneObject* baseBlock = nullptr;

    // Every pooled cube object, in the order they were made.
    const std::vector<SceneObject*>& PoolBlockObject() const { return objects_; }

    // A cube for the board, parented to `parent` and still switched off: a free one of the pool, or
    // a new one. Null when no cube can be made.
    Cube* GetABlockObject(Transform* parent);
    // A new board is being built: cubes switched off since the last clear may be free again.
    void BeginBuild() { searched_ = false; }
    // Switches every cube off; the whole pool is free, handed out again in its own order.
    void FreeAll();
    // A cube that is about to be destroyed: never handed out again.
    void Forget(SceneObject* cube);
    void Clear();

private:
    // Beside objects_, in the same order: each cube's own Cube, and the cubes free to take (the last
    // one is taken first).
    std::vector<SceneObject*> objects_;
    std::vector<Cube*> cubes_;
    std::vector<Cube*> free_;
    bool searched_ = false;
};

}  // namespace mw
