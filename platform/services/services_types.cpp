/*
 * Makes the HouseAdScreen component known to the component registry under that name.
 */
#include "platform/services/services_types.h"

#include "platform/scene/component_registry.h"
#include "platform/services/house_ad_screen.h"

namespace platform {

void RegisterServicesTypes() {
    RegisterComponent<HouseAdScreen>("HouseAdScreen");
}

}  // namespace platform
