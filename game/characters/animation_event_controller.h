#pragma once
#include <functional>

#include "platform/core/component.h"

namespace game {

// Sits on a model's animated object and hands the integer events of its clips to the owner.
class AnimationEventController : public platform::Behaviour {
public:
    std::function<void(int)> EventCallback;

    void OnEventState(int state) override;
};

}  // namespace game
