/*
 * Hooks the animator component and its controller assets into the engine's registries, the assets
 * by file suffix.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animator.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/resources.h"

namespace platform {

void RegisterAnimTypes() {
    RegisterComponent<Animator>("Animator");
    Resources::RegisterLoader<AnimatorController>({".controller.json"}, AnimatorController::Load);
}

}  // namespace platform
