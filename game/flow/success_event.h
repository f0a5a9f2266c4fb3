#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace game {

// A reward or purchase outcome: its listeners run in the order they were added, and only when
// the outcome is reached (the event is invoked).
template <class... Args>
class BasicSuccessEvent {
public:
    void AddListener(std::function<void(Args...)> listener) {
        listeners.push_back(std::move(listener));
    }
    void Invoke(Args... args) const {
        for (const auto& listener : listeners) listener(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners;
};

using SuccessEvent = BasicSuccessEvent<>;
// Carries the number of the social mission that succeeded.
using MissionSuccessEvent = BasicSuccessEvent<int>;

// A reward handler that pays on its first call only: an advertisement that reports success
// twice, or a copy of its event invoked again, pays nothing more.
inline std::function<void()> PayOnce(std::function<void()> reward) {
    auto paid = std::make_shared<bool>(false);
    return [paid, reward = std::move(reward)] {
        if (*paid) return;
        *paid = true;
        reward();
    };
}

}  // namespace game
