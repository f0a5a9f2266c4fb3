#include "app/type_setup.h"

#include "game/economy/economy_types.h"
#include "game/flow/flow_types.h"
#include "game/input/input_types.h"
#include "game/scenery/scenery_types.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/ui_graphic_types.h"
#include "platform/audio/audio_types.h"
#include "platform/nav/nav_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::RegisterPhysicsTypes();
    platform::RegisterAudioTypes();
    platform::RegisterNavTypes();
    platform::RegisterRenderTypes();
    platform::RegisterUiTypes();
    game::RegisterFlowTypes();
    game::RegisterSceneryTypes();
    game::RegisterInputTypes();
    game::RegisterEconomyTypes();
    game::RegisterUiGraphicTypes();
    game::RegisterGameUiTypes();
}

}  // namespace app
