/*
 * Declares the battle pass's reward list, the player's saved state and the manager joining that
 * state to a save file. The state does not know the manager: it reports a change through the
 * onChanged callback, and without that callback a change triggers no save.
 */
#pragma once
// The battle pass record: progress, milestone, paid status and the claimed free and paid milestones.
// The manager saves the record after every change.
#include "game/Common.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/ManagerData.h"
#include "game/sdk/Resources.h"

#include <functional>
#include <string>
#include <vector>

struct BattlePassMilestone {
    AssetRef<ResourceDefinitionSO> freeReward;
    AssetRef<ResourceDefinitionSO> paidReward;

    void Visit(Archive& a) {
        a("freeReward", freeReward);
        a("paidReward", paidReward);
    }

    void ReciveFreeReward();
    void RecivePaidReward();
    void ReciveAllReward();
};

class DataBattlePass : public DataAsset {
public:
    DATA_ASSET_TYPE(DataBattlePass)

    std::vector<BattlePassMilestone> rewards;

    void Visit(Archive& a) override { a("rewards", rewards); }
};

class BattlePassManagerSOData : public ManagerData {
public:
    // Writing these fields directly runs no onChanged and so triggers no save; use the methods
    // below.
    std::vector<int> FreeMilestonesClaimed;
    std::vector<int> PaidMilestonesClaimed;
    int CurrentProgress = 0;
    int CurrentMileStone = 0;
    bool IsPaided = false;

    // Run after every change; the manager saves through it.
    std::function<void()> onChanged;

    void Init() override;
    // The quoted names are the keys of the stored record, odd spellings included, so renaming one
    // leaves values saved under the old key unread. onChanged is not archived and must be set
    // again on each new record object.
    void Visit(Archive& a) override {
        a("FreeMilestonesClaimed", FreeMilestonesClaimed);
        a("PaidMilestonesClaimed", PaidMilestonesClaimed);
        a("CurrentProgress", CurrentProgress);
        a("CurrentMileStone", CurrentMileStone);
        a("IsPaided", IsPaided);
    }

    void AddProgress(int value);
    void SetProgress(int value);
    void SetCurrentMilestone(int value);
    void SetPaidStatus(bool value);
    void ClaimFreeMilestone(int milestone);
    void ClaimPaidMilestone(int milestone);

    // Returned by reference: a caller that keeps it sees later claims, and needs a copy for a
    // fixed snapshot.
    const std::vector<int>& GetFreeMilestonesClaimed() const { return FreeMilestonesClaimed; }
    const std::vector<int>& GetPaidMilestonesClaimed() const { return PaidMilestonesClaimed; }
    int GetCurrentProgress() const { return CurrentProgress; }
    int GetCurrentMileStone() const { return CurrentMileStone; }
    bool GetIsPaided() const { return IsPaided; }

private:
    void Changed() {
        // An empty std::function throws when called, so a record nobody listens to needs this
        // test.
        if (onChanged) onChanged();
    }
};

class BattlePassManager : public MySingleton<BattlePassManager, BattlePassManagerSOData> {
public:
    COMPONENT_TYPE(BattlePassManager)

    std::string nameFileSave() const override { return "Battle_Pass_Manager_Data"; }
    // Start-up entry point: loads or creates the record, then Init.
    void Load();
    void Init() override {}

    void InitData() override;
    void LoadData() override;

    void Visit(Archive&) override {}

private:
    void SaveOnChange();
};
