/*
 * Starts the analytics service in steps, with firebaseReady carrying the dependency answer from
 * the callback to the waiting routine. InitInfo asks for the check and starts StartUp, which polls
 * the status, initialises on Done and later requests the instance id.
 */
#include "game/sdk/FirebaseManager.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "platform/analytics/AnalyticsService.h"

namespace Kestro::SDK {

namespace {
const engine::StaticReset resetFirebaseId([] { FirebaseManager::FirebaseID.reset(); });
} // namespace

REGISTER_COMPONENT(FirebaseManager);

void FirebaseManager::InitInfo() {
    Ref<FirebaseManager> self(this);
    const bool asked = engine::RunGuarded("firebase Ready", [self] {
        platform::AnalyticsService::Instance().CheckAndFixDependencies(
            [self](platform::DependencyStatus status) {
                // The answer may arrive late, so it is dropped when the component is no longer
                // there.
                if (!self) return;
                if (status == platform::DependencyStatus::Available) {
                    self->firebaseReady = VerifyFirebase::Done;
                } else {
                    self->firebaseReady = VerifyFirebase::Error;
                    engine::Log::Error("firebase Ready  Error");
                }
            });
    });
    // If the request itself threw, no answer will come; marking the error spares StartUp its wait.
    if (!asked) firebaseReady = VerifyFirebase::Error;
    StartRoutine(StartUp());
}

Routine FirebaseManager::StartUp() {
    int count = 0;
    while (firebaseReady == VerifyFirebase::Verifying) {
        count++;
        // Five waits of 1 s pass at counts 1 to 5; the sixth check logs and leaves. The status is
        // then still Verifying, so the test below ends the routine.
        if (count > 5) {
            engine::Log::Error("Init Firebase Error");
            break;
        }
        co_await WaitForSeconds{1.0f};
    }
    if (firebaseReady != VerifyFirebase::Done) co_return;
    InitializeFirebase();
    co_await WaitForSeconds{1.0f};
    if (_firebaseInitialized) engine::RunGuarded("GetFirebaseID", [this] { GetFirebaseID(); });
}

void FirebaseManager::InitializeFirebase() {
    const bool started = engine::RunGuarded("Init Firebase", [this] {
        FireBaseRemoteConfig::FetchDataReal();
        platform::AnalyticsService::Instance().SetAnalyticsCollectionEnabled(true);
        // Set last, so a throw from either call above leaves it false, and neither the event nor
        // the id request follows.
        _firebaseInitialized = true;
    });
    // The remote fetch has only been requested by now, so listeners cannot count on remote values
    // being open.
    if (started && OnInitSuccess) OnInitSuccess.Invoke();
}

engine::Task<std::string> FirebaseManager::GetAnalyticsInstanceId() {
    return platform::AnalyticsService::Instance().GetAnalyticsInstanceIdAsync();
}

engine::Task<void> FirebaseManager::GetFirebaseID() {
    try {
        std::string id = co_await GetAnalyticsInstanceId();
        FirebaseID = id;
    } catch (const std::exception& e) {
        // FirebaseID keeps what it held before, since it is assigned only after the await
        // succeeds.
        engine::Log::Error(std::string("GetFirebaseID Error: ") + e.what());
    }
}

} // namespace Kestro::SDK
