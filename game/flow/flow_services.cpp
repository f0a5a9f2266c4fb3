#include "game/flow/flow_services.h"

namespace game {

// No sound controller yet: nothing plays and no source is handed back.
namespace sound {
platform::AudioSource* PlaySingle(platform::AudioClip*, float, bool, float) {
    return nullptr;
}
void PlayMusic(platform::AudioClip*, bool) {}
void FadeMusic(float, float, bool, float) {}
void StopMusic() {}
void StopAllSounds() {}
}  // namespace sound

// No analytics client yet: level events go nowhere.
namespace analytics {
void LogLevel(int) {}
void LogLevelComplete(int) {}
void LogLevelFail(int, int) {}
void LogLevelSkip(int) {}
void LogPlayTime(int, int) {}
void LogClickShopCoin() {}
}  // namespace analytics

}  // namespace game
