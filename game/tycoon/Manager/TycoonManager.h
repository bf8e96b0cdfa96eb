#pragma once
// The tycoon map: which areas are bought, saved in the plain store as their ids joined with ",", and
// restored when the manager starts.
#include "game/Common.h"

#include <string>
#include <vector>

namespace Area {
class UnlockableArea;
}

namespace Manager {

class TycoonManager : public Behaviour {
public:
    COMPONENT_TYPE(Manager::TycoonManager)

    // The manager created last, or null.
    static TycoonManager* Instance() { return instance.get(); }
    static void ResetStatics() { instance = nullptr; }

    // Editor fields.
    std::string saveKey = "Tycoon_Unlocked_IDs";
    std::vector<Ref<Area::UnlockableArea>> startingAreas;
    std::vector<Ref<Area::UnlockableArea>> allAreas;

    // Bought ids in the order they were added; ids the map lacks stay here and are written back.
    const std::vector<std::string>& UnlockedIDs() const { return unlockedIDs; }

    void LoadGame();
    void RefreshBuyableStates(const std::vector<Ref<Area::UnlockableArea>>& areas);
    void SaveAreaUnlocked(const std::string& id);
    // Deletes the saved key; the areas and the ids in memory stay as they are.
    void ResetData();

    void Visit(Archive& a) override;

protected:
    void Awake() override { instance = this; }
    void Start() override { LoadGame(); }

private:
    bool Contains(const std::string& id) const;
    void Add(const std::string& id);

    std::vector<std::string> unlockedIDs;
    static inline Ref<TycoonManager> instance;
};

} // namespace Manager
