#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/billing.h"

namespace platform {

// How the local store answers; read from its settings file:
// {"delaySeconds": S, "fails": false, "failReason": "...", "prices": {"no_ads": 1.99}}.
struct BillingSettings {
    float delaySeconds = 0.5f;
    bool fails = false;
    std::string failReason = "The payment was declined";
    std::map<std::string, double> prices;
};

// A store that sells without taking money, as a phone's billing would answer: each purchase
// ends after its delay of unscaled time, bought or failed as the settings say. A product that it
// does not list cannot be bought.
class LocalBilling : public Billing {
public:
    // A missing or damaged settings file sells nothing, with one line.
    explicit LocalBilling(const std::string& settingsFile);

    double Price(const std::string& productId) const override;
    void Purchase(const std::string& productId,
                  std::function<void(const PurchaseResult&)> done) override;
    void Poll() override;

    const BillingSettings& settings() const { return settings_; }

private:
    struct Pending {
        double readyAt;
        PurchaseResult result;
        std::function<void(const PurchaseResult&)> done;
    };
    void ReadSettings(const std::string& file);

    BillingSettings settings_;
    std::vector<Pending> pending_;
};

}  // namespace platform
