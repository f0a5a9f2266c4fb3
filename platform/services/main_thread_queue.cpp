/*
 * Collects callbacks from any thread in one mutex-guarded list and runs them in the order posted
 * when Drain is called.
 */
#include "platform/services/main_thread_queue.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(Q().mutex);
    Q().work.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(Q().mutex);
        // Taking the whole list lets the callbacks run unlocked, so they may post more work
        // without deadlock.
        due.swap(Q().work);
    }
    for (auto& work : due) work();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().work.clear();
}

}  // namespace platform
