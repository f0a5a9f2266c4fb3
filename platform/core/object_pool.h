#pragma once
#include "platform/core/game_object.h"

namespace platform {

// Reusable copies of templates, keyed by the template object. Free copies wait, inactive,
// under a hidden holder in the active scene, so they go with it when the scene is replaced.
class ObjectPool {
public:
    // Makes room for `size` copies of the template at once.
    static void CreatePool(const GameObject* prefab, int size);
    // An active copy under the parent, reused when one is free.
    static GameObject* Spawn(const GameObject* prefab, Transform* parent = nullptr);
    static GameObject* Spawn(const GameObject* prefab, Vector3 position, const Quaternion& rotation,
                             Transform* parent = nullptr);
    // Back to the pool it came from; an object no pool made is destroyed instead.
    static void Recycle(GameObject* instance);
    static void Recycle(Component* c) {
        if (c) Recycle(c->gameObject());
    }
    static int CountFree(const GameObject* prefab);
    static void Clear();
};

}  // namespace platform
