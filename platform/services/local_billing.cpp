/*
 * Stands in for a store without taking money. The constructor reads prices and behaviour from a
 * settings file, Purchase works out the outcome at once and queues it in pending_, and Poll hands
 * it over when the delay has passed. Callbacks go through the main-thread queue, so Poll must keep
 * being called for purchases to end.
 */
#include "platform/services/local_billing.h"

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/time.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/settings_file.h"

namespace platform {

LocalBilling::LocalBilling(const std::string& settingsFile) {
    ReadSettings(ResolveServiceFile(settingsFile));
}

// Each key is checked by itself: a bad one is logged and keeps its default, and the others are
// still read.
void LocalBilling::ReadSettings(const std::string& file) {
    nlohmann::json json;
    if (!ReadServiceSettings(file, json, "the store sells nothing")) return;
    BillingSettings& s = settings_;
    if (json.contains("delaySeconds")) {
        const nlohmann::json& v = json["delaySeconds"];
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 3600)
            s.delaySeconds = v.get<float>();
        else
            Debug::LogError(file + ": delaySeconds must be a number from 0 to 3600; keeping " +
                            nlohmann::json(s.delaySeconds).dump());
    }
    if (json.contains("fails")) {
        if (json["fails"].is_boolean())
            s.fails = json["fails"].get<bool>();
        else
            Debug::LogError(file + ": fails must be true or false; keeping false");
    }
    if (json.contains("failReason")) {
        if (json["failReason"].is_string())
            s.failReason = json["failReason"].get<std::string>();
        else
            Debug::LogError(file + ": failReason must be a text; keeping \"" + s.failReason + "\"");
    }
    if (!json.contains("prices")) return;
    if (!json["prices"].is_object()) {
        Debug::LogError(file +
                        ": prices must be an object of product prices; the store sells "
                        "nothing");
        return;
    }
    for (const auto& [product, price] : json["prices"].items()) {
        // A price of 0 is accepted, and one bad price drops that product alone.
        if (price.is_number() && price.get<double>() >= 0)
            s.prices[product] = price.get<double>();
        else
            Debug::LogError(file + ": prices." + product +
                            " must be a number from 0; the product is not sold");
    }
}

// A result of 0 can mean an unknown product or one listed at 0; Purchase tells them apart by
// looking for the key.
double LocalBilling::Price(const std::string& productId) const {
    auto it = settings_.prices.find(productId);
    return it == settings_.prices.end() ? 0 : it->second;
}

void LocalBilling::Purchase(const std::string& productId,
                            std::function<void(const PurchaseResult&)> done) {
    PurchaseResult result;
    // An unlisted product is refused with its own reason even when fails is set, because this test
    // comes first.
    if (!settings_.prices.count(productId))
        result.reason = "The store does not sell " + productId;
    else if (settings_.fails)
        result.reason = settings_.failReason;
    else
        result.ok = true;
    // The result is fixed now and only its delivery waits: bought at 10.0 s with a delay of 0.5,
    // it is due at 10.5.
    pending_.push_back(
        {Time::unscaledTimeAsDouble() + settings_.delaySeconds, result, std::move(done)});
}

void LocalBilling::Poll() {
    double now = Time::unscaledTimeAsDouble();
    std::vector<Pending> waiting;
    // Entries not yet due move to waiting in their old order. Due ones are posted, not called, so
    // a callback that buys again cannot grow pending_ during this loop.
    for (Pending& p : pending_) {
        if (now < p.readyAt)
            waiting.push_back(std::move(p));
        else if (p.done)
            MainThreadQueue::Post([done = std::move(p.done), r = p.result] { done(r); });
    }
    pending_ = std::move(waiting);
}

}  // namespace platform
