/*
 * Changes the battle pass record and has the setters and claims save it. Each of them alters a
 * field and then runs the record's callback, which the manager points at its own SaveData. The
 * callback belongs to one record object, so the manager attaches it after both creating and
 * loading data. Paying out milestone rewards is a separate path that marks nothing as claimed.
 */
#include "game/meta/BattlePassManager.h"

#include "engine/core/Log.h"

#include <algorithm>

REGISTER_DATA_ASSET(DataBattlePass);
REGISTER_COMPONENT(BattlePassManager);

namespace {
// A missing reward is logged and skipped, so ReciveAllReward still goes on from the free reward to
// the paid one.
void Collect(const AssetRef<ResourceDefinitionSO>& reward, const char* which) {
    if (ResourceDefinitionSO* definition = reward.get())
        definition->ExecuteCollect(1);
    else
        Log::Warning(std::string("Battle pass milestone has no ") + which + " reward");
}

// Claiming 3 on a list of 1 and 3 leaves the list as it is.
void AppendOnce(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}
} // namespace

void BattlePassMilestone::ReciveFreeReward() {
    Collect(freeReward, "free");
}

void BattlePassMilestone::RecivePaidReward() {
    Collect(paidReward, "paid");
}

void BattlePassMilestone::ReciveAllReward() {
    ReciveFreeReward();
    RecivePaidReward();
}

// Resets the fields without running the callback, so the reset alone does not trigger a save.
void BattlePassManagerSOData::Init() {
    FreeMilestonesClaimed.clear();
    PaidMilestonesClaimed.clear();
    CurrentProgress = 0;
    CurrentMileStone = 0;
    IsPaided = false;
}

void BattlePassManagerSOData::AddProgress(int value) {
    CurrentProgress += value;
    Changed();
}

void BattlePassManagerSOData::SetProgress(int value) {
    CurrentProgress = value;
    Changed();
}

void BattlePassManagerSOData::SetCurrentMilestone(int value) {
    CurrentMileStone = value;
    Changed();
}

void BattlePassManagerSOData::SetPaidStatus(bool value) {
    IsPaided = value;
    Changed();
}

void BattlePassManagerSOData::ClaimFreeMilestone(int milestone) {
    AppendOnce(FreeMilestonesClaimed, milestone);
    Changed();
}

void BattlePassManagerSOData::ClaimPaidMilestone(int milestone) {
    AppendOnce(PaidMilestonesClaimed, milestone);
    Changed();
}

void BattlePassManager::Load() {
    InitData();
    Init();
}

void BattlePassManager::InitData() {
    MySingleton::InitData();
    // Attached after the base call, because a record put in place by that call would otherwise
    // carry no callback.
    SaveOnChange();
}

void BattlePassManager::LoadData() {
    MySingleton::LoadData();
    SaveOnChange();
}

void BattlePassManager::SaveOnChange() {
    // Assigning replaces any former callback, so attaching twice still saves once per change. The
    // lambda holds a plain pointer to this manager, which therefore has to outlive the record's
    // last change.
    if (data) data->onChanged = [this] { SaveData(); };
}
