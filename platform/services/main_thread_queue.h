#pragma once
#include <functional>

namespace platform {

// Answers of the service clients on their way to the game. Clients post from any thread; the
// services' frame step runs everything posted, in order, on the main thread at the start of
// the next frame, so no game object is ever touched from another thread.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    static void Drain();
    static void Clear();
};

}  // namespace platform
