// The inventory record (the enciphered store's "inventory" text) as PlayerData loads it, then spends and
// grants on it; the record it saves must load back to the same quantities.
#include "FuzzSupport.h"
#include "engine/prefs/SecurePrefs.h"
#include "game/meta/PlayerData.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::vector<std::int64_t> Quantities(PlayerData& player) {
    std::vector<std::int64_t> out;
    for (int t = 0; t <= static_cast<int>(EItem::MAX_ITEM); ++t)
        for (const Item& item : player.GetAllItemOfType(static_cast<EItem>(t))) {
            out.push_back(item.quantity());
            (void)item.IsValid();
        }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FreshEngine();
    if (!engine::SecurePrefs::Open(fuzz::DataDir(), fuzz::TestKeyFile())) fuzz::Fail("no enciphered store");
    engine::SecurePrefs::SetString(PlayerData::INVENTORY, fuzz::Text(data, size));
    PlayerData::Reset();
    PlayerData* player = PlayerData::Instance();
    player->Init();
    player->gold();
    const std::vector<std::int64_t> loaded = Quantities(*player);

    // What the record says is saved as the game saves it and read again.
    player->inventory.Save();
    engine::SecurePrefs::SetString(PlayerData::INVENTORY, engine::RecordToJson(player->inventory).dump());
    PlayerData::Reset();
    player = PlayerData::Instance();
    player->Init();
    if (Quantities(*player) != loaded) fuzz::Fail("the saved inventory reads back other quantities");

    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (int t = 0; t < static_cast<int>(EItem::MAX_ITEM); ++t) {
        const auto type = static_cast<EItem>(t);
        for (const Item& item : player->GetAllItemOfType(type))
            for (std::int64_t amount : {std::int64_t{0}, std::int64_t{1}, kMax, kMin, item.quantity()}) {
                player->inventory.ConsumeItem(type, item.s, amount);
                player->inventory.AddItem(type, item.s, amount);
            }
    }
    engine::SecurePrefs::ResetForTests();
    return 0;
}
