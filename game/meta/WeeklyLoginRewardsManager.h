#pragma once
// The weekly login calendar: which days of the current week were claimed, started over each week.
// Weeks follow the device's local calendar; "lastWeek" is that calendar's Monday, saved as a date.
#include "game/Common.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/ManagerData.h"
#include "game/sdk/Resources.h"

#include <map>
#include <string>
#include <vector>

class DataWeeklyLoginRewards : public DataAsset {
public:
    DATA_ASSET_TYPE(DataWeeklyLoginRewards)

    std::map<DayOfWeek, AssetRef<ResourceDefinitionSO>> rewards;

    void Visit(Archive& a) override { a("rewards", rewards); }
};

class WeeklyLoginRewardsManagerData : public ManagerData {
public:
    std::vector<DayOfWeek> dayClaimed;
    DateTime lastWeek; // a calendar date (midnight, UTC kind)

    void Init() override;
    void Visit(Archive& a) override;

    // Starts a new week when seven days or more have passed since lastWeek; true when it did.
    bool MustReset();
    void Claim(DayOfWeek dayOfWeek);
    bool IsClaimed(DayOfWeek dayOfWeek) const;

    // This week's Monday on the local calendar (a Sunday counts toward the following Monday).
    static DateTime ThisWeekMonday();
    // Today's date on the local calendar.
    static DateTime Today();
};

class WeeklyLoginRewardsManager
    : public MySingleton<WeeklyLoginRewardsManager, WeeklyLoginRewardsManagerData> {
public:
    COMPONENT_TYPE(WeeklyLoginRewardsManager)

    AssetRef<DataWeeklyLoginRewards> staticData;

    std::string nameFileSave() const override { return "Weekly_Login_Rewards_Manager_Data"; }
    // Start-up entry point: loads or creates the record, then Init.
    void Load();
    // Saves the record when a new week began.
    void Init() override;
    void Claim(DayOfWeek dayOfWeek);
    bool IsClaimed(DayOfWeek dayOfWeek) const;

    void Visit(Archive& a) override { a("staticData", staticData); }
};

class WeeklyLoginRewardsUIElement : public Behaviour {
public:
    COMPONENT_TYPE(WeeklyLoginRewardsUIElement)

    AssetRef<ResourceDefinitionSO> reward;
    DayOfWeek dayOfWeek = DayOfWeek::Sunday;
    bool isClaimed = false;

    void Visit(Archive& a) override {
        a("reward", reward);
        a("dayOfWeek", dayOfWeek);
        a("isClaimed", isClaimed);
    }
};

class WeeklyLoginRewardsUI : public Behaviour {
public:
    COMPONENT_TYPE(WeeklyLoginRewardsUI)

    std::vector<Ref<WeeklyLoginRewardsUIElement>> elements;

    void LoadData() { LoadElements(); }
    void LoadElements() {} // no element is built yet

    void Visit(Archive& a) override { a("elements", elements); }
};
