#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

// A call the scene binds to an event: a method registered by name on a component.
struct UICall {
    platform::Ref<platform::Component> target;
    std::string method;

    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("method", method);
    }
};

// Argument-less methods go through the engine's named methods (the ones Invoke calls); methods
// that take the event's bool are registered here.
void RegisterBoolMethod(std::type_index type, const std::string& name,
                        std::function<void(platform::Component&, bool)> method);
template <class T>
void RegisterBoolMethod(const std::string& name, void (T::*method)(bool)) {
    RegisterBoolMethod(typeid(T), name, [method](platform::Component& c, bool b) {
        (static_cast<T&>(c).*method)(b);
    });
}

namespace detail {
void CallBound(const UICall& call);
void CallBound(const UICall& call, bool value);
}  // namespace detail

// An event of a UI control: the calls bound in the scene, then the listeners code added.
// A call whose target is gone is skipped; one naming an unknown method is logged and skipped.
template <class... Args>
class UIEvent {
public:
    std::vector<UICall> calls;

    template <class V>
    void Fields(V& v) {
        v("calls", calls);
    }

    void AddListener(std::function<void(Args...)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void Invoke(Args... args) const {
        for (const UICall& call : calls) detail::CallBound(call, args...);
        // A listener may add listeners; those hear the next event.
        auto listeners = listeners_;
        for (auto& listener : listeners) listener(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

using UIVoidEvent = UIEvent<>;
using UIBoolEvent = UIEvent<bool>;

}  // namespace game
