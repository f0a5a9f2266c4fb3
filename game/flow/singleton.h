#pragma once
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace game {

// One live instance per derived type T; a second one destroys its whole object at creation.
template <class T>
class Singleton : public platform::Behaviour {
public:
    // Looks the instance up among active objects when the stored one is gone.
    static T* Instance() {
        if (!mInstance) mInstance = platform::FindObjectOfType<T>();
        return mInstance.get();
    }
    static bool HasInstance() { return static_cast<bool>(mInstance); }
    // Gives up the slot if this is the instance.
    void Destroy() {
        if (mInstance.get() == this) mInstance = nullptr;
    }

    void Awake() override { OnCreate(); }
    void OnDestroy() override { OnDestruction(); }

protected:
    virtual void OnCreate() {
        if (mInstance && mInstance.get() != this) {
            platform::Destroy(gameObject());
            return;
        }
        mInstance = static_cast<T*>(this);
    }
    virtual void OnDestruction() { Destroy(); }

private:
    static inline platform::Ref<T> mInstance;
};

}  // namespace game
