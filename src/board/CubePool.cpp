// CubePool: the board's cubes, reused from one board to the next.
#include "board/CubePool.h"

#include "board/Cube.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstddef>

namespace mw {

Cube* CubePool::GetABlockObject(Transform* parent) {
    if (free_.empty() && !searched_) {
        // Cubes switched off since the board was cleared (a build without a clear before it).
        searched_ = true;
        for (size_t i = cubes_.size(); i-- > 0;)
            if (!objects_[i]->activeInHierarchy()) free_.push_back(cubes_[i]);
    }
    while (!free_.empty()) {
        Cube* b = free_.back();
        free_.pop_back();
        SceneObject* obj = b->gameObject();
        // Switched on again by someone else since it was freed: not free.
        if (obj->activeInHierarchy() || obj->destroyed()) continue;
        obj->transform()->SetParent(parent, false);
        obj->transform()->SetLocalEulerAngles({0, 0, 0});
        return b;
    }
    if (!makeBlock) return nullptr;
    SceneObject* obj = makeBlock(parent);
    Cube* b = obj != nullptr ? obj->GetComponent<Cube>() : nullptr;
    if (b == nullptr) return nullptr;
    obj->SetActive(false);
    objects_.push_back(obj);
    cubes_.push_back(b);
    return b;
}

void CubePool::FreeAll() {
    for (SceneObject* obj : objects_) obj->SetActive(false);
    free_.assign(cubes_.rbegin(), cubes_.rend());
}

void CubePool::Forget(SceneObject* cube) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i] != cube) continue;
        std::erase(free_, cubes_[i]);
        objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
        cubes_.erase(cubes_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void CubePool::Clear() {
    objects_.clear();
    cubes_.clear();
    free_.clear();
}

}  // namespace mw
