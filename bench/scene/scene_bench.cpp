#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

namespace {

// A stage-like component: numbers, a vector, a text and a reference to a neighbour.
class Prop : public Behaviour {
public:
    int hp = 0;
    float speed = 0;
    Vector3 offset;
    std::string label;
    Ref<Prop> neighbour;
    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("hp", hp);
        v("speed", speed);
        v("offset", offset);
        v("label", label);
        v("neighbour", neighbour);
    }
};

// 500 objects: 100 roots with four children each, every object with a transform and a Prop
// that points at the previous object.
std::string FiveHundredObjects() {
    std::string text = "{ \"objects\": [\n";
    for (int id = 1; id <= 500; ++id) {
        int parent = (id - 1) % 5 == 0 ? 0 : id - (id - 1) % 5;
        text +=
            "{ \"id\": " + std::to_string(id) + ", \"name\": \"Prop" + std::to_string(id) + "\"";
        if (parent) text += ", \"parent\": " + std::to_string(parent);
        text += ", \"transform\": { \"position\": [" + std::to_string(id % 30) + ", 0, " +
                std::to_string(id / 30) + "] }";
        text +=
            ", \"components\": [ { \"type\": \"Prop\", \"fields\": { \"hp\": 3, \"speed\": "
            "1.5, \"offset\": [0, 1, 0], \"label\": \"crate\"";
        if (id > 1) text += ", \"neighbour\": { \"ref\": " + std::to_string(id - 1) + " }";
        text += " } } ] }";
        text += id < 500 ? ",\n" : "\n";
    }
    return text + "] }";
}

void BM_Load500ObjectTemplate(benchmark::State& state) {
    RegisterComponent<Prop>("Prop");
    const std::string text = FiveHundredObjects();
    for (auto _ : state) {
        LoadResult result = SceneLoader::LoadText(text, "bench.prefab.json", Scenes::Active());
        if (!result.ok()) state.SkipWithError(result.error.c_str());
        state.PauseTiming();
        Scenes::ResetAll();
        Engine::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load500ObjectTemplate)->Unit(benchmark::kMillisecond);

// Replacing the active scene: 2000 objects, 400 roots with four children each, all destroyed.
void BM_Clear2000ObjectScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 0; r < 400; ++r) {
            GameObject* root = Scenes::Active().CreateObject("root");
            for (int c = 0; c < 4; ++c)
                Scenes::Active().CreateObject("child")->transform()->SetParent(root->transform());
        }
        state.ResumeTiming();
        Scenes::Active().Clear();
    }
    Engine::Reset();
}
BENCHMARK(BM_Clear2000ObjectScene)->Unit(benchmark::kMillisecond);

// Replacing a scene whose objects are all children of one root (a pool's holder, a big stage).
void BM_ClearSiblings(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Transform* root = Scenes::Active().CreateObject("root")->transform();
        for (int64_t i = 0; i < state.range(0); ++i)
            Scenes::Active().CreateObject("child")->transform()->SetParent(root);
        state.ResumeTiming();
        Scenes::Active().Clear();
    }
    Engine::Reset();
}
BENCHMARK(BM_ClearSiblings)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
