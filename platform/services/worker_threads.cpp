#include "platform/services/worker_threads.h"

#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/time.h"

namespace platform {

namespace {

// Frame times are sums of float steps: a due time this close counts as reached.
constexpr double kDueTolerance = 1e-6;

struct Waiting {
    double due;
    std::function<void()> task;
};

struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;  // window runs: started at once
    std::vector<Waiting> waiting;      // headless runs: in the order started
};
Workers& W() {
    static Workers w;
    return w;
}

// The first task started that is due by `now`, taken off the list.
std::optional<std::function<void()>> TakeDue(double now) {
    std::lock_guard lock(W().mutex);
    auto& waiting = W().waiting;
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->due > now + kDueTolerance) continue;
        std::function<void()> task = std::move(it->task);
        waiting.erase(it);
        return task;
    }
    return std::nullopt;
}

}  // namespace

void WorkerThreads::Run(std::function<void()> task, double delaySeconds) {
    if (Application::isHeadless) {
        // A task started by a task runs while the main thread waits, so reading the clock is safe.
        double due = Time::unscaledTimeAsDouble() + delaySeconds;
        std::lock_guard lock(W().mutex);
        W().waiting.push_back({due, std::move(task)});
        return;
    }
    std::lock_guard lock(W().mutex);
    W().threads.emplace_back([delaySeconds, task = std::move(task)] {
        if (delaySeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
        task();
    });
}

void WorkerThreads::RunDue(double now) {
    while (std::optional<std::function<void()>> task = TakeDue(now))
        std::thread(std::move(*task)).join();
}

void WorkerThreads::JoinAll() {
    while (true) {
        RunDue(std::numeric_limits<double>::infinity());
        std::vector<std::thread> running;
        {
            std::lock_guard lock(W().mutex);
            running.swap(W().threads);
        }
        if (running.empty()) return;
        for (std::thread& t : running) t.join();
    }
}

}  // namespace platform
