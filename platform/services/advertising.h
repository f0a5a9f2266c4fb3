#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded };
// "banner", "interstitial", "rewarded".
const char* AdFormatName(AdFormat format);

// One advertisement object of a provider; 0 names none.
using AdId = uint64_t;

// What one advertisement tells its owner. Every call comes on the main thread, from the
// services' frame step, never from inside a call to the provider.
struct AdListener {
    std::function<void()> onLoaded;
    std::function<void(const std::string& reason)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void(const std::string& reason)> onFailedToShow;
    std::function<void()> onEarnedReward;  // rewarded only
    std::function<void()> onClosed;
};

// An advertising network: a phone build puts its SDK behind this, the desktop build the house
// ads of LocalAdvertising.
class Advertising {
public:
    virtual ~Advertising() = default;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    // The user's consent for personalised ads, handed to the network.
    virtual void SetConsent(bool given) = 0;
    // A new advertisement of the unit, loading at once.
    virtual AdId Load(AdFormat format, const std::string& unitId, AdListener listener) = 0;
    virtual bool IsLoaded(AdId ad) const = 0;
    // Shows a loaded advertisement (a banner until hidden); otherwise it fails to show.
    virtual void Show(AdId ad) = 0;
    virtual void Hide(AdId ad) = 0;
    // Forgets an advertisement that is not on screen; one on screen goes once it closes.
    virtual void Release(AdId ad) = 0;
    // The provider's own work of the frame, on the main thread.
    virtual void Poll() {}
};

}  // namespace platform
