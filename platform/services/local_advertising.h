#pragma once
#include <map>
#include <random>
#include <string>

#include "platform/core/object.h"
#include "platform/services/advertising.h"

namespace platform {

class GameObject;

// How the local provider serves one format; read from its settings file:
// {"seed": N, "interstitial": {...}, "rewarded": {...}, "banner": {...}} with, per format,
// "fill" (0 to 1: the share of loads that find an ad), "loadDelaySeconds", "failToLoad",
// "neverLoads", "failToShow" and "countdownSeconds".
struct AdFormatSettings {
    float fill = 1;
    float loadDelaySeconds = 1;
    bool failToLoad = false;
    bool neverLoads = false;
    bool failToShow = false;
    float countdownSeconds = 5;
};

// House advertisements drawn by the game (templates UI/HouseAd and UI/HouseBanner), served as
// a network would: loads take their delay of unscaled time and may find no ad, a full-screen ad
// counts down before its close control shows, and a rewarded one earns its reward only when the
// countdown has run out. Screens live in the persistent scene, so a scene load between levels
// does not take them away. Events reach listeners through the main-thread queue.
class LocalAdvertising : public Advertising {
public:
    // A missing or damaged settings file serves every format with the defaults, with one line.
    explicit LocalAdvertising(const std::string& settingsFile);
    ~LocalAdvertising() override;

    void Initialize(std::function<void()> onInitialized) override;
    void SetConsent(bool given) override { consent_ = given; }
    AdId Load(AdFormat format, const std::string& unitId, AdListener listener) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Hide(AdId ad) override;
    void Release(AdId ad) override;
    void Poll() override;

    const AdFormatSettings& settings(AdFormat format) const;
    // The screen of an advertisement on show (tests look at it and press its controls).
    GameObject* screen(AdId ad) const;

private:
    enum class State { Loading, Loaded, Failed, Showing };
    struct Ad {
        AdFormat format;
        AdListener listener;
        State state = State::Loading;
        double readyAt = 0;
        Ref<GameObject> screen;
    };
    void ReadSettings(const std::string& file);
    bool OpenScreen(AdId id, Ad& ad);
    void Closed(AdId id);

    AdFormatSettings settings_[3];
    std::mt19937 fillRandom_{1};
    bool consent_ = false;
    AdId nextId_ = 1;
    std::map<AdId, Ad> ads_;
};

}  // namespace platform
