/*
 * Pairs each controller class with the string it is registered under, which here spells the class
 * name, so renaming a class need not change its string.
 */
#include "game/services/game_services_types.h"

#include "game/services/ads_controller.h"
#include "game/services/firebase_analytics_controller.h"
#include "game/services/sound_controller.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterGameServicesTypes() {
    platform::RegisterComponent<AdsController>("AdsController");
    platform::RegisterComponent<FirebaseAnalyticsController>("FirebaseAnalyticsController");
    platform::RegisterComponent<SoundController>("SoundController");
}

}  // namespace game
