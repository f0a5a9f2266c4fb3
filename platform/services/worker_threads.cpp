#include "platform/services/worker_threads.h"

#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {
struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
};
Workers& W() {
    static Workers w;
    return w;
}
}  // namespace

void WorkerThreads::Run(std::function<void()> task) {
    std::lock_guard lock(W().mutex);
    W().threads.emplace_back(std::move(task));
}

void WorkerThreads::JoinAll() {
    while (true) {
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
