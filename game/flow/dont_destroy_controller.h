#pragma once
#include "platform/core/component.h"

namespace game {

// Keeps the run-wide controllers' object alive across scene loads; a second copy removes itself.
class DontDestroyController : public platform::Behaviour {
public:
    static DontDestroyController* Instance() { return instance.get(); }
    void Awake() override;

private:
    static inline platform::Ref<DontDestroyController> instance;
};

}  // namespace game
