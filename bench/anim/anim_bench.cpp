#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

using namespace platform;

namespace {

constexpr int kCharacters = 30;
constexpr int kNodes = 12;  // animated nodes a character
constexpr int kKeys = 31;   // a key every 1/30 s of a one-second loop

// A skeleton-like tree: body, then two chains of limbs hanging from it.
const char* const kPaths[kNodes] = {"body",
                                    "body/spine",
                                    "body/spine/head",
                                    "body/spine/arm_l",
                                    "body/spine/arm_l/hand_l",
                                    "body/spine/arm_r",
                                    "body/spine/arm_r/hand_r",
                                    "body/leg_l",
                                    "body/leg_l/foot_l",
                                    "body/leg_r",
                                    "body/leg_r/foot_r",
                                    "body/spine/arm_r/hand_r/weapon"};

// Every node turns, and moves, all the time.
std::unique_ptr<AnimationClip> MakeClip() {
    auto clip = std::make_unique<AnimationClip>();
    clip->name = "run";
    clip->length = 1;
    for (int n = 0; n < kNodes; ++n) {
        NodeCurve turn, move;
        turn.path = move.path = kPaths[n];
        turn.property = CurveProperty::Rotation;
        for (int k = 0; k < kKeys; ++k) {
            float t = static_cast<float>(k) / (kKeys - 1);
            float wave = std::sin(t * 6.2831853f + static_cast<float>(n));
            turn.times.push_back(t);
            move.times.push_back(t);
            turn.rotations.push_back(Quaternion::Euler(wave * 30, 0, wave * 10));
            move.vectors.push_back({0, 0.1f * wave, 0.05f * static_cast<float>(n)});
        }
        clip->curves.push_back(std::move(turn));
        clip->curves.push_back(std::move(move));
    }
    return clip;
}

GameObject* MakeCharacter(AnimatorController* controller, int i) {
    GameObject* root = Scenes::Active().CreateObject("Character");
    for (const char* path : kPaths) {
        std::string p = path;
        size_t slash = p.rfind('/');
        Transform* parent = slash == std::string::npos
                                ? root->transform()
                                : root->transform()->Find(p.substr(0, slash));
        Scenes::Active()
            .CreateObject(p.substr(slash == std::string::npos ? 0 : slash + 1))
            ->transform()
            ->SetParent(parent);
    }
    auto* animator = root->AddComponent<Animator>();
    animator->controller = controller;
    animator->Play("run", 0, static_cast<float>(i) / kCharacters);
    return root;
}

}  // namespace

// One frame of the animator phase for a stage's worth of characters, each playing a looping
// clip that moves and turns every one of its nodes.
static void BM_AnimateCharacters(benchmark::State& state) {
    Debug::SetQuiet(true);
    auto clip = MakeClip();
    AnimatorController controller;
    controller.states.push_back({"run", clip.get(), true, 1, {{0.5f, 0}}});
    for (int i = 0; i < kCharacters; ++i) MakeCharacter(&controller, i);
    Animator::UpdateAll(1.0f / 60);  // nodes found on the first frame, as in the game
    for (auto _ : state) Animator::UpdateAll(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kCharacters);
    Scenes::ResetAll();
    Engine::Reset();
}
BENCHMARK(BM_AnimateCharacters)->Unit(benchmark::kMicrosecond);
