/*
 * Creates each configured pool on waking and at once spawns its full size under the given parent.
 */
#include "game/util/object_pool_manager.h"

#include "platform/core/object_pool.h"

namespace game {

void ObjectPoolManager::Awake() {
    instance = this;
    for (const PoolAndInstantiate& entry : lstPool) {
        if (!entry.Template) continue;
        platform::ObjectPool::CreatePool(entry.Template.get(), entry.Size);
        // A Size of 0 still reaches CreatePool but spawns nothing.
        for (int i = 0; i < entry.Size; ++i)
            platform::ObjectPool::Spawn(entry.Template.get(), entry.Parent.get());
    }
}

}  // namespace game
