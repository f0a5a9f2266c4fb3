#pragma once
#include <functional>

namespace platform {

// The service clients' background work (a dependency check, a fetch). Each task gets a thread
// of its own: there are a handful per run. A task may start further tasks; JoinAll waits for
// every one of them, so nothing runs on after the owner of the work is gone. Never call JoinAll
// from a task.
class WorkerThreads {
public:
    static void Run(std::function<void()> task);
    static void JoinAll();
};

}  // namespace platform
