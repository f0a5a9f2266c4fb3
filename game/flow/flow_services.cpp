#include "game/flow/flow_services.h"

namespace game {

// No sound controller yet: nothing plays and no source is handed back.
namespace sound {
platform::AudioSource* PlaySingle(platform::AudioClip*, float, bool, float) {
    return nullptr;
}
void PlaySingleDelay(platform::AudioClip*, float, float, float, bool, float) {}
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
}  // namespace analytics

// No result screen yet: nothing is shown, and a count-up that would end in a callback ends
// at once.
namespace result_screen {
void ShowLevelComplete(int, int, int, bool, const ShopItemData*) {}
void ShowClaimX4Coin(int, std::function<void()> callback) {
    if (callback) callback();
}
}  // namespace result_screen

}  // namespace game
