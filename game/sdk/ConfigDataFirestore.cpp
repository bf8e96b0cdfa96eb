/*
 * Sorts install campaigns into option groups using two remote JSON texts. InitData fills the group
 * records and the campaign name lists, and GetInfo then goes from campaign to group name to
 * record. The built-in texts stand in when the remote values cannot be read, so InitData gives a
 * usable set even before the fetch ends. It does not run again by itself when the remote values
 * open later.
 */
#include "game/sdk/ConfigDataFirestore.h"

#include "engine/content/JsonFile.h"
#include "game/foundation/HelperTool.h"
#include "game/sdk/FireBaseRemoteConfig.h"

#include <algorithm>

REGISTER_DATA_ASSET(ConfigDataFirestore);

const char* const ConfigDataFirestore::kDefaultInfoCampaign =
    R"([{"Name":"group_0","IsX3":true,"IsBuyADs":true,"NumberAdsLimit":99},)"
    R"({"Name":"group_1","IsX3":true,"IsBuyADs":true,"NumberAdsLimit":99},)"
    R"({"Name":"group_2","IsX3":true,"IsBuyADs":false,"NumberAdsLimit":0}])";

const char* const ConfigDataFirestore::kDefaultListName =
    R"({"lstNameConfigGroup0":["101_fb_cpi_20250105","102_fb_cpa_20250105","103_gg_cpi_20250112",)"
    R"("104_gg_cpa_20250112","105_tt_cpi_20250119","106_tt_cpa_20250119"],)"
    R"("lstNameConfigGroup1":["201_fb_roas_20250203","202_gg_roas_20250203","203_tt_roas_20250210",)"
    R"("204_ul_roas_20250210"],)"
    R"("lstNameConfigGroup2":["301_fb_aeo_20250301","302_gg_aeo_20250301","303_tt_aeo_20250308",)"
    R"("304_ul_aeo_20250308"],)"
    R"("name0":"group_0","name1":"group_1","name2":"group_2"})";

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The info list is a JSON array of records.
struct InfoList {
    std::vector<InfoConfigData> items;
    void Visit(Archive& a) { a("items", items); }
};

} // namespace

// With the built-in lists, "201_fb_roas_20250203" gives "group_1" and "301_fb_aeo_20250301" gives
// "group_2". List 0 is not searched: its names and unknown ones both end at name0.
std::string GroupUserConfig::GroupCheck(const std::string& name) const {
    if (Contains(lstNameConfigGroup2, name)) return name2;
    if (Contains(lstNameConfigGroup1, name)) return name1;
    return name0;
}

void ConfigDataFirestore::InitData() {
    using Kestro::SDK::FireBaseRemoteConfig;
    nlohmann::ordered_json json;
    InfoList list;
    const std::string info =
        FireBaseRemoteConfig::GetStringConfig("CONFIG_LIST_INFO_CAMPAIN", kDefaultInfoCampaign);
    // The remote text is a bare array, while a record is read from an object, so the array is
    // wrapped under "items" to match InfoList::Visit.
    if (engine::ParseJsonText(info, "CONFIG_LIST_INFO_CAMPAIN", json, nullptr) && json.is_array() &&
        RecordFromJson(nlohmann::ordered_json{{"items", json}}, list))
        dictInfoConfig = std::move(list.items);
    else
        Log::Error("LOI NAY");

    // Read into a local first, so a text that fails to parse cannot leave ConfigGroup half filled.
    GroupUserConfig group;
    if (HelperTool::TryJsonToObject(
            FireBaseRemoteConfig::GetStringConfig("CONFIG_LIST_NAME", kDefaultListName), group))
        ConfigGroup = std::move(group);
    else
        Log::Error("LOI NAY");
}

// The join is by exact, case-sensitive Name, and the first match wins. The name0 to name2 values
// of one remote text must therefore equal Name values in the other, or configDefault is returned.
InfoConfigData ConfigDataFirestore::GetInfo(const std::string& campaign) const {
    const std::string group = ConfigGroup.GroupCheck(campaign);
    for (const InfoConfigData& c : dictInfoConfig)
        if (c.Name == group) return c;
    return configDefault;
}
