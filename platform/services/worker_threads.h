#pragma once
#include <functional>

namespace platform {

// The service clients' background work (a dependency check, a fetch). Each task gets a thread
// of its own: there are a handful per run. A task may start further tasks.
//
// Where their results enter the game: in a window run a task's thread starts at once and waits
// out the task's delay itself, so nothing on the main thread ever waits for it. In a headless
// run a task is due at the game's unscaled time when it was started plus its delay, and it runs
// (on its thread, the main thread waiting) in RunDue at the services' step of the first frame
// that reaches that time, before any Update of that frame; tasks it starts that are due by then
// run in the same step, one at a time in the order started. So a headless run sees every result
// at the same frame, however slow the machine.
class WorkerThreads {
public:
    static void Run(std::function<void()> task, double delaySeconds = 0);
    // Headless: runs every task due by `now` (game seconds, unscaled).
    static void RunDue(double now);
    // Waits for every task, tasks started by tasks included, running those not yet due at once,
    // so nothing runs on after the owner of the work is gone. Never call it from a task.
    static void JoinAll();
};

}  // namespace platform
