#pragma once
// Brings up the analytics service: checks its dependencies, waits for the check (at most five 1 s
// waits), starts the remote fetch, switches analytics collection on, raises OnInitSuccess, then fetches
// the analytics instance id.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <atomic>
#include <optional>
#include <string>

namespace Kestro::SDK {

enum class VerifyFirebase { Verifying = 0, Done = 1, Error = 2 };

class FirebaseManager : public Behaviour {
public:
    COMPONENT_TYPE(FirebaseManager)

    // The analytics instance id once fetched; empty before.
    static inline std::optional<std::string> FirebaseID;
    Event<> OnInitSuccess;

    // Starts the dependency check and the start-up routine.
    void InitInfo();
    bool FirebaseInitialized() const { return _firebaseInitialized; }
    VerifyFirebase FirebaseReady() const { return firebaseReady.load(); }

    // The id, on the main thread; the service's fault (failed or cancelled) reaches the awaiter.
    engine::Task<std::string> GetAnalyticsInstanceId();
    // Awaits the id and keeps it in FirebaseID; a fault is logged.
    engine::Task<void> GetFirebaseID();

private:
    Routine StartUp();
    void InitializeFirebase();

    bool _firebaseInitialized = false;
    std::atomic<VerifyFirebase> firebaseReady{VerifyFirebase::Verifying}; // written by the check's answer
};

} // namespace Kestro::SDK
