#pragma once
// The purchase grant journal, purchase_journal.json in the data folder: the grant in progress (its
// transaction and every change it makes, store by store) and the transactions granted lately. A grant
// is written here before any store has it and closed once every store has it, so a run stopped in
// between is finished at the next start instead of granted again.
#include "game/foundation/PurchaseGrant.h"

#include <deque>
#include <optional>
#include <string>

namespace Kestro::Monetization::Iap {

struct GrantEntry {
    std::string transactionId;
    std::string productId;
    GrantChanges changes;
    bool live = false; // granted in this run: the changes are in memory already
};

class GrantJournal {
public:
    static constexpr const char* kFileName = "purchase_journal.json";
    static constexpr std::size_t kKeptGranted = 64;

    // Reads the file: stale temporaries removed, a damaged file moved aside (logged) and forgotten.
    void Load();
    const std::optional<GrantEntry>& Open() const { return open; }
    // Whether the transaction was granted and closed.
    bool Granted(const std::string& transactionId) const;
    // Records the grant in progress durably. False (logged) when it could not be written.
    bool Begin(GrantEntry entry);
    // Closes the grant in progress: its id joins the granted ones.
    bool Close();

private:
    bool Save() const;

    std::optional<GrantEntry> open;
    std::deque<std::string> granted; // oldest first
};

} // namespace Kestro::Monetization::Iap
