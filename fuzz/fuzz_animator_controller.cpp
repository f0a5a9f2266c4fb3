// Animator controller files from untrusted text: read, then played on a small tree with every
// state and trigger, at ordinary and long frames, then everything cleared for the next one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/type_setup.h"
#include "platform/anim/animator.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"

using namespace platform;

// Runs once per process, before the first input, so what it sets up is shared by every later run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetQuiet(true);
    Application::assetPath = SS_ASSET_DIR;
    app::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length is passed explicitly because the input has no terminator and may hold zero bytes.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto controller = AnimatorController::Parse(text, "fuzz.controller.json", error);
    if (controller) {
        GameObject* hero = Scenes::Active().CreateObject("Hero");
        GameObject* body = Scenes::Active().CreateObject("body");
        body->transform()->SetParent(hero->transform());
        Scenes::Active().CreateObject("arm")->transform()->SetParent(body->transform());
        auto* animator = hero->AddComponent<Animator>();
        // The local owner lives until the function returns, so the scene is reset before the
        // controller goes away.
        animator->controller = controller.get();
        // Both passes drive the same animator. With 3 states and 2 triggers, each pass makes 3 + 2
        // * 2 = 7 updates, 14 in all.
        for (const float dt : {1.0f / 60, 0.3f}) {
            for (const AnimatorState& s : controller->states) {
                animator->CrossFade(s.name, 0.05f, 0, 0.5f);
                Animator::UpdateAll(dt);
            }
            for (const std::string& trigger : controller->triggers) {
                animator->SetTrigger(trigger);
                Animator::UpdateAll(dt);
                Animator::UpdateAll(dt);
            }
        }
    }
    // Reached for refused text too; leftovers in this global state would make one input's result
    // depend on those before it.
    Scenes::ResetAll();
    Resources::UnloadAll();
    Engine::Reset();
    return 0;
}
