/*
 * Keeps one client per outside service in a single static and hands out references to them. An
 * accessor builds the local client on its first call, from the settings held at that moment,
 * unless Use has already filled the slot. The frame step, in the input phase, runs due worker
 * tasks, delivers posted answers, then polls advertising and billing.
 */
#include "platform/services/services.h"

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/services/local_advertising.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_billing.h"
#include "platform/services/local_haptics.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/local_social.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/worker_threads.h"

namespace platform {

namespace {

struct Clients {
    ServiceSettings settings;
    std::unique_ptr<Advertising> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<RemoteConfig> remoteConfig;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Social> social;
    std::unique_ptr<Billing> billing;
    bool installed = false;
};
Clients& C() {
    static Clients c;
    return c;
}

void FrameStep(float) {
    // Due tasks run before the drain, so an answer such a task posts reaches the game in this same
    // frame.
    WorkerThreads::RunDue(Time::unscaledTimeAsDouble());  // headless: the results due by now
    MainThreadQueue::Drain();
    if (C().ads) C().ads->Poll();
    if (C().billing) C().billing->Poll();
}

}  // namespace

void Services::Install(ServiceSettings settings) {
    // Replaced on every call, but a client already made keeps the file it was built with.
    C().settings = std::move(settings);
    if (C().installed) return;
    C().installed = true;
    Engine::AddSystem(Phase::Input, "services", FrameStep);
}

void Services::Reset() {
    // Joined first: a task may still use its client or post an answer, which the clear then drops.
    // The installed flag outlives the reset, so a later Install adds no second frame step.
    WorkerThreads::JoinAll();
    MainThreadQueue::Clear();
    Clients& c = C();
    c.ads.reset();
    c.analytics.reset();
    c.remoteConfig.reset();
    c.haptics.reset();
    c.social.reset();
    c.billing.reset();
    c.settings = {};
}

Advertising& Services::ads() {
    if (!C().ads) C().ads = std::make_unique<LocalAdvertising>(C().settings.adsFile);
    return *C().ads;
}

Analytics& Services::analytics() {
    if (!C().analytics)
        C().analytics = std::make_unique<LocalAnalytics>(Application::persistentDataPath);
    return *C().analytics;
}

RemoteConfig& Services::remoteConfig() {
    if (!C().remoteConfig)
        C().remoteConfig = std::make_unique<LocalRemoteConfig>(C().settings.remoteConfigFile);
    return *C().remoteConfig;
}

Haptics& Services::haptics() {
    if (!C().haptics) C().haptics = std::make_unique<LocalHaptics>();
    return *C().haptics;
}

Social& Services::social() {
    if (!C().social) C().social = std::make_unique<LocalSocial>();
    return *C().social;
}

Billing& Services::billing() {
    if (!C().billing) C().billing = std::make_unique<LocalBilling>(C().settings.billingFile);
    return *C().billing;
}

void Services::Use(std::unique_ptr<Advertising> client) {
    // A null client empties the slot, and the next ads() call builds the local one again.
    C().ads = std::move(client);
}
void Services::Use(std::unique_ptr<Analytics> client) {
    WorkerThreads::JoinAll();  // no task of the old client may still run
    C().analytics = std::move(client);
}
void Services::Use(std::unique_ptr<RemoteConfig> client) {
    WorkerThreads::JoinAll();
    C().remoteConfig = std::move(client);
}
void Services::Use(std::unique_ptr<Haptics> client) {
    C().haptics = std::move(client);
}
void Services::Use(std::unique_ptr<Billing> client) {
    C().billing = std::move(client);
}

}  // namespace platform
