/*
 * Builds the coroutine side of timed sequences: ownership of their frames, nesting, and the wait
 * records that the engine polls. Awaiting a Co links its frame below the awaiting one as a child,
 * while awaiting a wait stores a YieldInstruction in the promise. Nothing here resumes a frame;
 * whoever holds the root handle does.
 */
#include "platform/core/coroutine.h"

#include <exception>

#include "platform/core/debug.h"
#include "platform/core/time.h"

namespace platform {

CoPromise::~CoPromise() {
    // Destroying a frame takes its nested sequence along, so destroying the root tears down the
    // whole chain.
    if (child) child.destroy();
}

Co CoPromise::get_return_object() {
    return Co(Co::Handle::from_promise(*this));
}

void CoPromise::unhandled_exception() {
    // Rethrown to reach its message, then swallowed. The sequence counts as finished, and a
    // sequence awaiting it goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Timed sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Timed sequence stopped by an unknown exception");
    }
}

Co& Co::operator=(Co&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Co::~Co() {
    if (handle_) handle_.destroy();
}

void Co::await_suspend(Handle awaiting) noexcept {
    // The runner sees the child and starts it at once, in the same frame.
    awaiting.promise().child = Release();
    awaiting.promise().child.promise().parent = awaiting;
    awaiting.promise().pending = {};
}

namespace {
// Stamps the wait with the current count. An end-of-frame wait made during that pass in frame 7 is
// stamped 8, which stops it from completing again in the same pass.
WaitAwaiter Make(YieldInstruction::Kind kind, double until = 0) {
    YieldInstruction y;
    y.kind = kind;
    y.until = until;
    // Fixed-step waits count steps; an end-of-frame wait asked for during that pass is next
    // frame's.
    if (kind == YieldInstruction::Kind::FixedStep)
        y.frame = Time::fixedStepCount();
    else
        y.frame = Time::frameCount() +
                  (kind == YieldInstruction::Kind::EndOfFrame && Time::inEndOfFrame());
    return {std::move(y)};
}
}  // namespace

WaitAwaiter Wait(float seconds) {
    return Make(YieldInstruction::Kind::Seconds, Time::timeAsDouble() + seconds);
}
WaitAwaiter WaitRealtime(float seconds) {
    return Make(YieldInstruction::Kind::RealSeconds, Time::unscaledTimeAsDouble() + seconds);
}
WaitAwaiter NextFrame() {
    return Make(YieldInstruction::Kind::NextFrame);
}
WaitAwaiter EndOfFrame() {
    return Make(YieldInstruction::Kind::EndOfFrame);
}
WaitAwaiter FixedStep() {
    return Make(YieldInstruction::Kind::FixedStep);
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitAwaiter w = Make(YieldInstruction::Kind::Until);
    w.instruction.predicate = std::move(predicate);
    return w;
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

}  // namespace platform
