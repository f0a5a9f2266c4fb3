#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/economy/asset_controller.h"
#include "game/economy/catalogue_file.h"
#include "game/economy/data_controller.h"
#include "game/economy/pref_keys.h"
#include "platform/audio/audio_types.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_types.h"
#include "platform/scene/resources.h"

using namespace game;
using namespace platform;

namespace {

// The shipped catalogue and a store in a temporary folder holding a played game's records.
struct Setup {
    std::string folder;
    Setup() {
        char pattern[] = "/tmp/economy-bench-XXXXXX";
        folder = mkdtemp(pattern);
        Application::assetPath = SS_ASSET_DIR;
        RegisterRenderTypes();
        RegisterAudioTypes();
        Prefs::Open(folder);
        Prefs::SetInt(PrefKeys::DataReset, 0);
        Prefs::SetString(PrefKeys::DataName,
                         R"({"Coin":2400,"Level":23,"SkinID":3,"WeaponID":2,)"
                         R"("LastUnlockItemByLevel":8,"SkinUnlockProgress":[0,500,3,0,0,2,0,0],)"
                         R"("WeaponUnlockProgress":[0,800,0,2,0,0,0,0,0,0]})");
    }
    ~Setup() {
        Scenes::ResetAll();
        Engine::Reset();
        Resources::UnloadAll();
        Prefs::Close();
        std::filesystem::remove_all(folder);
    }
};

// What the splash scene does for the economy: the catalogue read and indexed (its pictures,
// materials and sounds already loaded by an earlier start), then the saved data loaded into it.
void BM_StartCatalogueAndData(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        GameObject* go = Scenes::Active().CreateObject("DontDestroy");
        go->SetActive(false);
        go->AddComponent<AssetController>();
        go->AddComponent<DataController>();
        go->SetActive(true);
        benchmark::DoNotOptimize(DataController::Instance()->Data.Coin);
        state.PauseTiming();
        Scenes::ResetAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartCatalogueAndData)->Unit(benchmark::kMicrosecond);

// One save of the progress record: the JSON text, the durable write and the flush.
void BM_SaveData(benchmark::State& state) {
    Setup setup;
    GameObject* go = Scenes::Active().CreateObject("DontDestroy");
    go->AddComponent<AssetController>();
    DataController* data = go->AddComponent<DataController>();
    for (auto _ : state) {
        data->Data.Coin += 1;
        data->SaveData();
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

}  // namespace
