/*
 * Tracks which GrantChanges is being recorded and writes a grant to one store together with its
 * transaction id. A Scope points recording at its target and puts the earlier one back when it
 * ends, so scopes nest. Apply does not consult Has, and replaying the same items twice would add
 * them twice.
 */
#include "game/foundation/PurchaseGrant.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"

namespace {
GrantChanges* recording = nullptr;
const engine::StaticReset resetRecording([] { recording = nullptr; });
} // namespace

GrantChanges* PurchaseGrant::Recording() {
    return recording;
}

PurchaseGrant::Scope::Scope(GrantChanges& changes) : previous(recording) {
    recording = &changes;
}

PurchaseGrant::Scope::~Scope() {
    recording = previous;
}

bool PurchaseGrant::Has(GrantStore store, const std::string& transactionId) {
    const std::string applied = store == GrantStore::Inventory
                                    ? engine::SecurePrefs::GetString(kAppliedKey, "")
                                    : engine::PlayerPrefs::GetString(kAppliedKey, "");
    // Only the last applied id is kept, so an earlier transaction no longer matches.
    return !transactionId.empty() && applied == transactionId;
}

bool PurchaseGrant::Apply(GrantStore store, const std::string& transactionId, const GrantChanges& changes,
                          bool replay) {
    if (store == GrantStore::Inventory) {
        if (replay && !changes.items.empty()) {
            if (!applyItems) {
                engine::Log::Error("PurchaseGrant: no inventory to replay " + transactionId + " into");
                return false;
            }
            // Whatever is recorded during the replay is dropped; the scope closes with this block,
            // before the id is set and the store flushed.
            GrantChanges ignored;
            Scope hold(ignored); // the inventory's own saves wait for the write below
            applyItems(changes);
        }
        // An untouched store keeps its older id, so Has does not report this transaction for it.
        if (Touches(store, changes)) engine::SecurePrefs::SetString(kAppliedKey, transactionId);
        return engine::SecurePrefs::Flush();
    }
    if (replay)
        for (const auto& [key, value] : changes.flags)
            engine::PlayerPrefs::SetInt(key, value);
    if (Touches(store, changes)) engine::PlayerPrefs::SetString(kAppliedKey, transactionId);
    return engine::PlayerPrefs::Save();
}
