/*
 * Measures Tweens::Update over a full pool of four evenly mixed tween kinds. The pool is sized and
 * filled before the clock starts, and it stays full because no tween can end during the run.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"

using namespace platform;

// One frame of the game's full pool: moves, scales, rotations and value tweens that never
// finish within the run.
static void BM_UpdateRunningTweens(benchmark::State& state) {
    Debug::SetQuiet(true);
    const int count = static_cast<int>(state.range(0));
    Tweens::Init(count);
    float sink = 0;
    for (int i = 0; i < count; ++i) {
        GameObject* go = Scenes::Active().CreateObject("tweened");
        // At 1/60 s an update, 1e9 seconds would take 6e10 updates.
        constexpr float kLong = 1e9f;
        switch (i % 4) {
            case 0:
                Tween::MoveLocal(go, {1, 2, 3}, kLong);
                break;
            case 1:
                Tween::Scale(go, {2, 2, 2}, kLong).SetEase(Ease::OutBack);
                break;
            case 2:
                Tween::RotateAroundLocal(go, Vector3::up(), 720, kLong);
                break;
            default:
                Tween::Value<float>(go, 0, 1, kLong, [&sink](float v) {
                    sink += v;
                }).SetEase(Ease::Linear);
        }
    }
    for (auto _ : state) Tweens::Update(1.0f / 60, 1.0f / 60);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
    // Tweens go before the scene objects they animate, and before sink, which the value tweens
    // capture by reference, goes out of scope.
    Tweens::Reset();
    Scenes::ResetAll();
    Engine::Reset();
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(2000);
