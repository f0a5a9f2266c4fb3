#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

using namespace platform;

namespace {

// A frame while a script's presses of one finger wait in the queue, one applied a frame: the
// frame's cost must not grow with how many still wait (range: presses queued).
void BM_FrameWithQueuedPresses(benchmark::State& state) {
    Screen::SetResolution(720, 1280, false);
    Input::Install();
    for (int64_t i = 0; i < state.range(0); ++i) {
        Input::InjectPointerDown(0, {10, 10});
        Input::InjectPointerUp(0, {10, 10});
    }
    for (auto _ : state) Engine::Frame(1.0f / 60.0f);
    Input::Reset();
    Engine::Reset();
}
BENCHMARK(BM_FrameWithQueuedPresses)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

}  // namespace
