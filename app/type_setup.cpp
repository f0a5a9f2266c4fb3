#include "app/type_setup.h"

#include "game/flow/flow_types.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    game::RegisterFlowTypes();
}

}  // namespace app
