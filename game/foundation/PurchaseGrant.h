#pragma once
// What one purchase's grant changes, store by store, and the writing of it. While a grant is recorded
// the enciphered and the plain store hold their writes in memory; each store is then written once with
// the grant's changes and the transaction's id, so a store holds a grant whole or not at all.
#include "game/foundation/Item.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

struct GrantChanges {
    std::map<std::pair<EItem, int>, std::int64_t> items; // inventory: amounts added by type and subtype
    std::map<std::string, int, std::less<>> flags;       // plain store: values set

    bool Empty() const { return items.empty() && flags.empty(); }
};

enum class GrantStore {
    Inventory, // the enciphered store
    Flags      // the plain store
};

class PurchaseGrant {
public:
    // The key each store keeps the id of the last transaction it applied under.
    static constexpr const char* kAppliedKey = "iap_last_transaction";

    // The changes being recorded, or null when no grant runs.
    static GrantChanges* Recording();

    // Records into `changes` while alive; stores hold their writes meanwhile.
    class Scope {
    public:
        explicit Scope(GrantChanges& changes);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GrantChanges* previous;
    };

    // Whether the store has its part of the transaction.
    static bool Has(GrantStore store, const std::string& transactionId);
    // Writes the store's part of the transaction with its id in one write. `replay`: the changes are
    // not in memory yet (an earlier run was stopped before this store had them). False when the write
    // failed (logged).
    static bool Apply(GrantStore store, const std::string& transactionId, const GrantChanges& changes,
                      bool replay);
    static bool Touches(GrantStore store, const GrantChanges& changes) {
        return store == GrantStore::Inventory ? !changes.items.empty() : !changes.flags.empty();
    }

    // Adds replayed items to the player's inventory; the player data installs it.
    using InventoryApplier = void (*)(const GrantChanges& changes);
    static inline InventoryApplier applyItems = nullptr;
};
