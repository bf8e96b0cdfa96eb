/*
 * Keeps the grant in progress and the recently granted ids in memory and mirrors both to one JSON
 * file. Load fills them at start, Begin opens an entry, and Close turns it into a granted id.
 * Begin and Close each rewrite the whole file through Save. There is a single open slot, so a
 * caller must close one grant before it begins the next.
 */
#include "game/sdk/GrantJournal.h"

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Kestro::Monetization::Iap {

namespace {
using Json = nlohmann::ordered_json;

std::filesystem::path JournalPath() {
    return engine::DataFolder::Path() / GrantJournal::kFileName;
}

// The live flag is not written, so an entry read back has it false and counts as one from an
// earlier run. Inventory is an array because its keys are pairs, which JSON member names cannot
// hold.
Json ToJson(const GrantEntry& e) {
    Json items = Json::array();
    for (const auto& [entry, amount] : e.changes.items)
        items.push_back(Json{{"t", static_cast<int>(entry.first)}, {"s", entry.second}, {"amount", amount}});
    Json flags = Json::object();
    for (const auto& [key, value] : e.changes.flags)
        flags[key] = value;
    return Json{{"transaction_id", e.transactionId},
                {"product_id", e.productId},
                {"inventory", items},
                {"flags", flags}};
}

// Throws on a member of the wrong type.
GrantEntry FromJson(const Json& j) {
    GrantEntry e;
    e.transactionId = j.at("transaction_id").get<std::string>();
    e.productId = j.at("product_id").get<std::string>();
    // Rows with the same t and s add up: amounts 2 and 3 become one change of 5.
    for (const Json& item : j.at("inventory"))
        e.changes.items[{static_cast<EItem>(item.at("t").get<int>()), item.at("s").get<int>()}] +=
            item.at("amount").get<std::int64_t>();
    for (const auto& [key, value] : j.at("flags").items())
        e.changes.flags[key] = value.get<int>();
    return e;
}
} // namespace

void GrantJournal::Load() {
    open.reset();
    granted.clear();
    const std::filesystem::path path = JournalPath();
    engine::RemoveStaleTempFiles(path);
    std::string text;
    if (!std::filesystem::exists(path) || !engine::ReadWholeFile(path, text)) return;
    try {
        const Json json = Json::parse(text);
        if (!json.at("open").is_null()) open = FromJson(json.at("open"));
        for (const Json& id : json.at("granted"))
            granted.push_back(id.get<std::string>());
    } catch (const std::exception& e) {
        // The open entry may have been read before a bad granted list threw, so both are cleared
        // rather than half kept.
        open.reset();
        granted.clear();
        std::string error;
        const bool moved = engine::MoveAside(path, &error);
        engine::Log::Error(std::string("IAPController: ") + kFileName + " is damaged (" + e.what() + "); " +
                           (moved ? "moved aside" : error));
    }
}

bool GrantJournal::Granted(const std::string& transactionId) const {
    // Close can record an empty id, but an empty id never matches, since it cannot tell one
    // transaction from another.
    return !transactionId.empty() &&
           std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

bool GrantJournal::Begin(GrantEntry entry) {
    // The entry stays open in memory even when the write fails.
    open = std::move(entry);
    return Save();
}

bool GrantJournal::Close() {
    if (!open) return true;
    granted.push_back(open->transactionId);
    // With 64 ids kept, adding the 65th drops the oldest.
    while (granted.size() > kKeptGranted)
        granted.pop_front();
    // The id is added and the entry cleared before one save, so the file never shows the grant as
    // neither open nor granted. If that save fails, the file still holds it open and the next
    // start finishes it.
    open.reset();
    return Save();
}

bool GrantJournal::Save() const {
    Json ids = Json::array();
    for (const std::string& id : granted)
        ids.push_back(id);
    const Json json{{"open", open ? ToJson(*open) : Json(nullptr)}, {"granted", ids}};
    std::string error;
    if (engine::WriteFileAtomic(JournalPath(), json.dump(2), &error)) return true;
    engine::Log::Error(std::string("IAPController: cannot write ") + kFileName + ": " + error);
    return false;
}

} // namespace Kestro::Monetization::Iap
