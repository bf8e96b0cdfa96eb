/*
 * Restores bought areas from a comma-joined string and records new purchases. LoadGame fills the
 * id list, marks the matching areas unlocked, then works out which others are buyable; that last
 * stage is not in the string, since it follows from the unlocked areas and the starting ones.
 */
#include "game/tycoon/Manager/TycoonManager.h"

#include "game/tycoon/Area/UnlockableArea.h"

#include <algorithm>

REGISTER_COMPONENT(Manager::TycoonManager);

namespace {
StaticReset resetTycoon([] { Manager::TycoonManager::ResetStatics(); });
}

namespace Manager {

using Area::AreaState;
using Area::UnlockableArea;

bool TycoonManager::Contains(const std::string& id) const {
    return std::find(unlockedIDs.begin(), unlockedIDs.end(), id) != unlockedIDs.end();
}

void TycoonManager::Add(const std::string& id) {
    if (!Contains(id)) unlockedIDs.push_back(id);
}

void TycoonManager::LoadGame() {
    const std::string saved = PlayerPrefs::GetString(saveKey, "");
    if (!saved.empty()) {
        // Every piece counts, empty ones too.
        std::size_t from = 0;
        for (;;) {
            // "a,,b" yields "a", "" and "b"; when no further comma is found, the rest of the
            // string is the last piece.
            const std::size_t comma = saved.find(',', from);
            Add(saved.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    for (const Ref<UnlockableArea>& ref : allAreas)
        if (UnlockableArea* area = ref.get(); area && Contains(area->areaID))
            area->SetState(AreaState::Unlocked);
    // Runs after the unlocking above, because it reads the Unlocked states to find neighbours.
    RefreshBuyableStates(allAreas);
}

// Promotes only locked areas, so unlocked ones are never set back.
void TycoonManager::RefreshBuyableStates(const std::vector<Ref<UnlockableArea>>& areas) {
    for (const Ref<UnlockableArea>& ref : startingAreas)
        if (UnlockableArea* area = ref.get(); area && area->currentState == AreaState::Locked)
            area->SetState(AreaState::Buyable);
    for (const Ref<UnlockableArea>& ref : areas) {
        UnlockableArea* area = ref.get();
        if (!area || area->currentState != AreaState::Unlocked) continue;
        for (const Ref<UnlockableArea>& nextRef : area->nextAreas)
            if (UnlockableArea* next = nextRef.get(); next && next->currentState == AreaState::Locked)
                next->SetState(AreaState::Buyable);
    }
}

void TycoonManager::SaveAreaUnlocked(const std::string& id) {
    if (Contains(id)) return;
    unlockedIDs.push_back(id);
    std::string joined;
    // The whole list is rewritten, with a comma before every id but the first; ids must therefore
    // contain no comma.
    for (std::size_t i = 0; i < unlockedIDs.size(); ++i)
        joined += (i ? "," : "") + unlockedIDs[i];
    PlayerPrefs::SetString(saveKey, joined);
}

void TycoonManager::ResetData() {
    PlayerPrefs::DeleteKey(saveKey);
}

void TycoonManager::Visit(Archive& a) {
    a("saveKey", saveKey)("startingAreas", startingAreas)("allAreas", allAreas);
}

} // namespace Manager
