#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/type_setup.h"
#include "game/flow/global_controller.h"
#include "game/services/sound_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/worker_threads.h"

using namespace platform;

namespace {

std::string TempFolder() {
    char pattern[] = "/tmp/services-bench-XXXXXX";
    return mkdtemp(pattern);
}

// One level event written and flushed to the analytics file.
void BM_AnalyticsEvent(benchmark::State& state) {
    std::string folder = TempFolder();
    {
        LocalAnalytics analytics(folder);
        for (auto _ : state) analytics.LogEvent("playtime", "level_003", 41);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyticsEvent);

// The start-up fetch: a worker thread reads the shipped remote values, and the main thread
// waits for it as a headless run does.
void BM_RemoteFetch(benchmark::State& state) {
    Application::assetPath = SS_ASSET_DIR;
    Debug::SetQuiet(true);
    LocalRemoteConfig config(std::string(SS_ASSET_DIR) + "/settings/remote_config.json",
                             [n = int64_t{0}]() mutable { return n += 3'600'000; });
    for (auto _ : state) {
        config.FetchAsync(0, {});
        WorkerThreads::JoinAll();
    }
}
BENCHMARK(BM_RemoteFetch)->Unit(benchmark::kMicrosecond);

// The services step of a headless frame looking for due results, with a fetch waiting 60 s.
void BM_HeadlessDueCheck(benchmark::State& state) {
    Application::isHeadless = true;
    WorkerThreads::Run([] {}, 60);
    for (auto _ : state) WorkerThreads::RunDue(0);
    WorkerThreads::JoinAll();
}
BENCHMARK(BM_HeadlessDueCheck);

// An effect asked for while every pool source plays: the whole scan, then the takeover.
void BM_PlaySingleOnAFullPool(benchmark::State& state) {
    Application::assetPath = SS_ASSET_DIR;
    app::RegisterAllTypes();
    AudioSystem::Install();
    game::GlobalController::IsSoundOn = true;
    GameObject* go = Scenes::Active().CreateObject("Sounds");
    auto* sound = go->AddComponent<game::SoundController>();
    Ref<AudioSource>* pool[] = {&sound->efxSource1, &sound->efxSource2, &sound->efxSource3,
                                &sound->efxSource4, &sound->efxSource5, &sound->efxSource6,
                                &sound->efxSource7, &sound->efxSource8, &sound->efxSource9};
    for (Ref<AudioSource>* slot : pool)
        *slot = Scenes::Active().CreateObject("Efx")->AddComponent<AudioSource>();
    AudioClip* music = Resources::Load<AudioClip>("Sounds/MusicStealth");
    AudioClip* coin = Resources::Load<AudioClip>("Sounds/Coin");
    for (int i = 0; i < 9; ++i) sound->PlaySingle(music);
    for (auto _ : state) benchmark::DoNotOptimize(sound->PlaySingle(coin));
    Scenes::ResetAll();
    Resources::UnloadAll();
    AudioSystem::Shutdown();
}
BENCHMARK(BM_PlaySingleOnAFullPool);

}  // namespace
