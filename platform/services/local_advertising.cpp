/*
 * Plays the part of an ad network inside the game. Load files an entry in ads_ under a new id,
 * Poll settles it once its delay is over, Show puts a copy of a template on screen, and Closed or
 * Release erases the entry. An entry goes from Loading to Loaded or Failed and from Loaded to
 * Showing, and Hide takes a banner back to Loaded. Listener calls go through Deliver, which posts
 * them to the main-thread queue, so game code does not run while ads_ is being walked or changed.
 * Poll has to be called regularly, since loads end nowhere else.
 */
#include "platform/services/local_advertising.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/scene/resources.h"
#include "platform/services/house_ad_screen.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/settings_file.h"

namespace platform {

// The names are also the keys ReadSettings looks up, so changing one changes which part of the
// settings file a format reads.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "banner";
}

namespace {

constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded};

// Reads one key of a format's settings, keeping the default with a line when it is mistyped
// or out of range.
class SettingsReader {
public:
    // Keeps a reference to object, not a copy, so the json must outlive the reader.
    SettingsReader(const nlohmann::json& object, std::string place)
        : object_(object), place_(std::move(place)) {}
    void Number(const char* key, float& out, float low, float high) {
        if (!object_.contains(key)) return;
        const nlohmann::json& v = object_[key];
        // Both bounds are allowed: a fill of 0 or 1 is taken, while 1.5 is logged and leaves out
        // as it was.
        if (v.is_number() && v.get<double>() >= low && v.get<double>() <= high) {
            out = v.get<float>();
            return;
        }
        Debug::LogError(place_ + "." + key + " must be a number from " + Format(low) + " to " +
                        Format(high) + "; keeping " + Format(out));
    }
    void Flag(const char* key, bool& out) {
        if (!object_.contains(key)) return;
        if (object_[key].is_boolean()) {
            out = object_[key].get<bool>();
            return;
        }
        Debug::LogError(place_ + "." + key + " must be true or false; keeping " +
                        (out ? "true" : "false"));
    }

private:
    // Going through json prints 0.5 as 0.5, where std::to_string would give 0.500000.
    static std::string Format(float f) { return nlohmann::json(f).dump(); }
    const nlohmann::json& object_;
    std::string place_;
};

// Copies the callback and its arguments into the queued task, so the task can still run after the
// ad's entry is erased. An empty callback posts nothing.
template <class F, class... Args>
void Deliver(const F& callback, Args... args) {
    if (callback) MainThreadQueue::Post([callback, args...] { callback(args...); });
}

}  // namespace

LocalAdvertising::LocalAdvertising(const std::string& settingsFile) {
    // Set before the file is read, so a key in the file wins over these and an absent one leaves
    // them.
    settings_[static_cast<int>(AdFormat::Banner)].loadDelaySeconds = 0.5f;
    settings_[static_cast<int>(AdFormat::Interstitial)].countdownSeconds = 3;
    ReadSettings(ResolveServiceFile(settingsFile));
}

void LocalAdvertising::ReadSettings(const std::string& file) {
    nlohmann::json json;
    if (!ReadServiceSettings(file, json, "house ads use their defaults")) return;
    if (json.contains("seed")) {
        if (json["seed"].is_number_unsigned())
            fillRandom_.seed(json["seed"].get<uint32_t>());
        else
            Debug::LogError(file + ": seed must be a whole number from 0; keeping 1");
    }
    for (AdFormat format : kFormats) {
        const char* name = AdFormatName(format);
        if (!json.contains(name)) continue;
        if (!json[name].is_object()) {
            Debug::LogError(file + ": " + name + " must be an object; keeping its defaults");
            continue;
        }
        AdFormatSettings& s = settings_[static_cast<int>(format)];
        SettingsReader r(json[name], file + ": " + name);
        r.Number("fill", s.fill, 0, 1);
        r.Number("loadDelaySeconds", s.loadDelaySeconds, 0, 3600);
        r.Flag("failToLoad", s.failToLoad);
        r.Flag("neverLoads", s.neverLoads);
        r.Flag("failToShow", s.failToShow);
        r.Number("countdownSeconds", s.countdownSeconds, 0, 60);
    }
}

LocalAdvertising::~LocalAdvertising() {
    for (auto& [id, ad] : ads_) {
        if (!ad.screen) continue;
        if (auto* screen = ad.screen->GetComponent<HouseAdScreen>()) {
            // Both callbacks hold this, so they are cut before the screen is destroyed; a screen
            // closing later would otherwise call into a provider that is gone.
            screen->onWatched = nullptr;
            screen->onClosed = nullptr;
        }
        Destroy(ad.screen.get());
    }
}

const AdFormatSettings& LocalAdvertising::settings(AdFormat format) const {
    return settings_[static_cast<int>(format)];
}

void LocalAdvertising::Initialize(std::function<void()> onInitialized) {
    Deliver(onInitialized);
}

// The unit id plays no part: the format alone picks the settings. Nothing is delivered from here;
// Poll reports the outcome.
AdId LocalAdvertising::Load(AdFormat format, const std::string&, AdListener listener) {
    const AdFormatSettings& s = settings(format);
    AdId id = nextId_++;
    Ad& ad = ads_[id];
    ad.format = format;
    ad.listener = std::move(listener);
    // Infinity keeps Poll's test now < readyAt true for good. Otherwise a load at 10.0 s with a
    // delay of 0.5 is due at 10.5.
    ad.readyAt = s.neverLoads ? std::numeric_limits<double>::infinity()
                              : Time::unscaledTimeAsDouble() + s.loadDelaySeconds;
    return id;
}

void LocalAdvertising::Poll() {
    double now = Time::unscaledTimeAsDouble();
    for (auto& [id, ad] : ads_) {
        if (ad.state != State::Loading || now < ad.readyAt) continue;
        const AdFormatSettings& s = settings(ad.format);
        // The draw is made for every load, so the fill of one format never shifts another's.
        bool filled = std::uniform_real_distribution<float>(0, 1)(fillRandom_) < s.fill;
        // With a fill of 0.25 a draw of 0.2 finds an ad and 0.3 does not; a fill of 0 finds none,
        // as no draw is below 0. failToLoad overrides the draw and picks the reason.
        if (s.failToLoad || !filled) {
            ad.state = State::Failed;
            Deliver(ad.listener.onFailedToLoad,
                    std::string(s.failToLoad ? "Internal error" : "No fill"));
        } else {
            ad.state = State::Loaded;
            Deliver(ad.listener.onLoaded);
        }
    }
}

bool LocalAdvertising::IsLoaded(AdId id) const {
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loaded;
}

void LocalAdvertising::Show(AdId id) {
    auto it = ads_.find(id);
    // An unknown id gets no answer, as there is no listener to tell.
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    // The state is left alone here, so an ad still loading can be shown once it is ready, and a
    // second Show of one on screen just reports a failure.
    if (ad.state != State::Loaded) {
        Deliver(ad.listener.onFailedToShow, std::string("The ad is not ready"));
        return;
    }
    // failToShow is tested first, so no screen is made for it. Failed is final: the entry cannot
    // be shown again and stays until Release.
    if (settings(ad.format).failToShow || !OpenScreen(id, ad)) {
        ad.state = State::Failed;
        Deliver(ad.listener.onFailedToShow, std::string("The ad cannot be shown"));
        return;
    }
    ad.state = State::Showing;
    Deliver(ad.listener.onOpened);
}

bool LocalAdvertising::OpenScreen(AdId id, Ad& ad) {
    std::string path = ad.format == AdFormat::Banner ? "UI/HouseBanner" : "UI/HouseAd";
    std::string error;
    GameObject* original = Resources::Load<GameObject>(path, &error);
    if (!original) {
        Debug::LogError("House ad " + path + ": " + error);
        return false;
    }
    // The original is shared through the Resources cache, so the settings below go into a copy.
    GameObject* copy = Instantiate(original);
    DontDestroyOnLoad(copy);
    ad.screen = copy;
    // A template without this component still counts as shown, but then no callback leads to
    // Closed.
    if (auto* screen = copy->GetComponent<HouseAdScreen>()) {
        screen->countdown = settings(ad.format).countdownSeconds;
        screen->showsCaption = ad.format == AdFormat::Rewarded;
        if (ad.format == AdFormat::Rewarded)
            screen->onWatched = [this, id] {
                // Looks the ad up by id again instead of keeping a reference, since the entry may
                // have been erased by then.
                auto found = ads_.find(id);
                if (found != ads_.end()) Deliver(found->second.listener.onEarnedReward);
            };
        screen->onClosed = [this, id] { Closed(id); };
    }
    return true;
}

void LocalAdvertising::Closed(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    // Has to come before the erase, which destroys the listener that Deliver copies from.
    Deliver(it->second.listener.onClosed);
    ads_.erase(it);  // an ad is shown once
}

void LocalAdvertising::Hide(AdId id) {
    auto it = ads_.find(id);
    // Full-screen ads are left alone here; they end through Closed.
    if (it == ads_.end() || it->second.format != AdFormat::Banner) return;
    if (it->second.screen) Destroy(it->second.screen.get());
    it->second.screen = nullptr;
    // Back to Loaded, so the same banner can be shown again without another load. Hide itself
    // delivers no onClosed.
    if (it->second.state == State::Showing) it->second.state = State::Loaded;
}

void LocalAdvertising::Release(AdId id) {
    auto it = ads_.find(id);
    // An ad on screen keeps its entry, which its callbacks still look up. A banner is erased by
    // calling Hide first and Release after it.
    if (it != ads_.end() && it->second.state != State::Showing) ads_.erase(it);
}

GameObject* LocalAdvertising::screen(AdId id) const {
    auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : it->second.screen.get();
}

}  // namespace platform
