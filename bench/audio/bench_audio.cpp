#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/master_bus.h"

using namespace platform;

// One mixer callback's worth of stereo samples (1024 frames) through the limiter, from a bus
// that is quiet (nothing above the knee) or loud (most samples bent).
static void BM_LimitOneCallback(benchmark::State& state) {
    const double amplitude = static_cast<double>(state.range(0)) / 100;
    std::vector<int16_t> source(2048);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(0.05 * i)));
    std::vector<int16_t> buffer;
    for (auto _ : state) {
        buffer = source;
        MasterBus::Limit(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_LimitOneCallback)->Arg(25)->Arg(100);

BENCHMARK_MAIN();
