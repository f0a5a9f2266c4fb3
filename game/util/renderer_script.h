#pragma once
#include <functional>

#include "platform/core/component.h"

namespace game {

// Tells its owner when the renderer on this object comes into or leaves every camera's view.
class RendererScript : public platform::Behaviour {
public:
    std::function<void()> OnVisible;
    std::function<void()> OnInvisible;

    void OnBecameVisible() override {
        if (OnVisible) OnVisible();
    }
    void OnBecameInvisible() override {
        if (OnInvisible) OnInvisible();
    }
};

}  // namespace game
