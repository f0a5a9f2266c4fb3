/*
 * Hands out copies of a template and takes them back for reuse. Each template has a list of free
 * copies, and each copy made is recorded with its template, so a recycled instance finds its way
 * back. Copies are made under an inactive holder and wake only when spawned. Free copies and the
 * holder are held weakly, so those destroyed elsewhere simply read as empty.
 */
#include "platform/core/object_pool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/scene.h"

namespace platform {

namespace {

struct Pool {
    Ref<GameObject> prefab;
    std::vector<Ref<GameObject>> free;
};

struct Pools {
    std::unordered_map<const GameObject*, Pool> byPrefab;
    // Keyed by handle slot; the full handle is kept because a slot can be taken again by another
    // object.
    std::unordered_map<uint32_t, std::pair<ObjectHandle, const GameObject*>> spawnedFrom;
    Ref<GameObject> holder;
};

Pools& P() {
    static Pools pools;
    return pools;
}

Transform* Holder() {
    // Also true after the holder was destroyed with its scene; a new one is then made in the
    // active scene.
    if (!P().holder) {
        GameObject* h = Scenes::Active().CreateObject("[Pool]");
        h->SetActive(false);
        P().holder = h;
    }
    return P().holder->transform();
}

Pool& PoolOf(const GameObject* prefab) {
    // Makes an empty pool on first request, even when only CountFree asks.
    Pool& pool = P().byPrefab[prefab];
    pool.prefab = const_cast<GameObject*>(prefab);
    // Drops copies destroyed while they waited, so Spawn can take the last entry without a null
    // check.
    std::erase_if(pool.free, [](const Ref<GameObject>& r) { return !r; });
    return pool;
}

GameObject* MakeFree(const GameObject* prefab) {
    GameObject* copy = Instantiate(prefab, Holder());  // asleep under the inactive holder
    P().spawnedFrom[copy->handle().slot] = {copy->handle(), prefab};
    return copy;
}

}  // namespace

void ObjectPool::CreatePool(const GameObject* prefab, int size) {
    if (!prefab) return;
    Pool& pool = PoolOf(prefab);
    for (int i = 0; i < size; ++i) pool.free.push_back(MakeFree(prefab));
}

GameObject* ObjectPool::Spawn(const GameObject* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    Pool& pool = PoolOf(prefab);
    GameObject* go;
    if (!pool.free.empty()) {
        go = pool.free.back().get();
        pool.free.pop_back();
    } else {
        // Not added to the free list: it joins the list when it is recycled.
        go = MakeFree(prefab);
    }
    go->transform()->SetParent(parent, false);
    go->SetActive(true);
    return go;
}

GameObject* ObjectPool::Spawn(const GameObject* prefab, Vector3 position,
                              const Quaternion& rotation, Transform* parent) {
    GameObject* go = Spawn(prefab, parent);
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

void ObjectPool::Recycle(GameObject* instance) {
    if (!instance) return;
    auto it = P().spawnedFrom.find(instance->handle().slot);
    // A stored handle {7, 1} does not match a later object {7, 3} in the same slot, so that object
    // counts as not pooled.
    if (it == P().spawnedFrom.end() || it->second.first != instance->handle()) {
        Destroy(instance);
        return;
    }
    Pool& pool = PoolOf(it->second.second);
    // A second entry for the same instance would let two Spawn calls hand out one object.
    if (std::any_of(pool.free.begin(), pool.free.end(),
                    [&](const Ref<GameObject>& r) { return r.get() == instance; }))
        return;  // already back
    instance->SetActive(false);
    instance->transform()->SetParent(Holder(), false);
    pool.free.push_back(instance);
}

int ObjectPool::CountFree(const GameObject* prefab) {
    return static_cast<int>(PoolOf(prefab).free.size());
}

// Resets only the bookkeeping. Copies in use stay alive, and recycling one later finds no record
// and destroys it.
void ObjectPool::Clear() {
    P() = Pools{};
}

}  // namespace platform
