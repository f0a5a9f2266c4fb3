#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace game {

// One pool to fill at start: Size copies of Template, spawned under Parent.
struct PoolAndInstantiate {
    int Size = 0;
    platform::Ref<platform::GameObject> Template;
    platform::Ref<platform::Transform> Parent;

    template <class V>
    void Fields(V& v) {
        v("Size", Size);
        v("Template", Template);
        v("Parent", Parent);
    }
};

// Fills its pools when created; the spawned copies stay active and are not tracked here.
class ObjectPoolManager : public platform::Behaviour {
public:
    static ObjectPoolManager* Instance() { return instance.get(); }
    std::vector<PoolAndInstantiate> lstPool;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("lstPool", lstPool);
    }
    void Awake() override;

private:
    static inline platform::Ref<ObjectPoolManager> instance;
};

}  // namespace game
