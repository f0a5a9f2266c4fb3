/*
 * Answers each sign-in request with false, posted to the main-thread queue instead of called
 * directly.
 */
#include "platform/services/local_social.h"

#include "platform/services/main_thread_queue.h"

namespace platform {

void LocalSocial::Authenticate(std::function<void(bool signedIn)> then) {
    if (!then) return;
    MainThreadQueue::Post([then = std::move(then)] { then(false); });
}

}  // namespace platform
