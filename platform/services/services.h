#pragma once
#include <memory>
#include <string>

#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/services/billing.h"
#include "platform/services/haptics.h"
#include "platform/services/remote_config.h"
#include "platform/services/social.h"

namespace platform {

struct ServiceSettings {
    std::string adsFile = "settings/ads.json";
    std::string remoteConfigFile = "settings/remote_config.json";
    std::string billingFile = "settings/billing.json";
};

// The game's door to the outside services. Each client is the local provider unless a build
// (or a test) puts its own in with Use; a local one is made on first use, the analytics file
// in the user data folder known at that moment. Install adds the services' frame step: at the
// start of each frame the answers posted for the main thread run, then the advertising
// provider's and the store's own work.
class Services {
public:
    static void Install(ServiceSettings settings = {});
    // Waits for every worker task, then drops every client and posted answer (end of a run,
    // tests).
    static void Reset();

    static Advertising& ads();
    static Analytics& analytics();
    static RemoteConfig& remoteConfig();
    static Haptics& haptics();
    static Social& social();
    static Billing& billing();

    static void Use(std::unique_ptr<Advertising> client);
    static void Use(std::unique_ptr<Analytics> client);
    static void Use(std::unique_ptr<RemoteConfig> client);
    static void Use(std::unique_ptr<Haptics> client);
    static void Use(std::unique_ptr<Billing> client);
};

}  // namespace platform
