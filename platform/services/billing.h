#pragma once
#include <functional>
#include <string>

namespace platform {

// How one purchase ended.
struct PurchaseResult {
    bool ok = false;
    std::string reason;  // why it did not go through; empty when it did
};

// A store that sells the game's products for money. A phone build puts its billing library
// behind this, the desktop build the local store of LocalBilling.
class Billing {
public:
    virtual ~Billing() = default;
    // The product's price in the store's currency, as the store lists it; 0 when unknown.
    virtual double Price(const std::string& productId) const = 0;
    // Starts buying the product. `done` comes once, on the main thread from the services' frame
    // step, never from inside this call.
    virtual void Purchase(const std::string& productId,
                          std::function<void(const PurchaseResult&)> done) = 0;
    // The store's own work of the frame, on the main thread.
    virtual void Poll() {}
};

}  // namespace platform
