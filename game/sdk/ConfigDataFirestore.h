#pragma once
// A dormant campaign configuration: maps an install campaign's name to a group of options, read from
// the remote values "CONFIG_LIST_INFO_CAMPAIN" and "CONFIG_LIST_NAME". Nothing calls it.
#include "game/Common.h"

#include <string>
#include <vector>

struct InfoConfigData {
    std::string Name;
    bool IsX3 = false;
    bool IsBuyADs = false;
    int NumberAdsLimit = 0;

    void Visit(Archive& a) {
        a("Name", Name)("IsX3", IsX3)("IsBuyADs", IsBuyADs)("NumberAdsLimit", NumberAdsLimit);
    }
};

struct GroupUserConfig {
    std::vector<std::string> lstNameConfigGroup0, lstNameConfigGroup1, lstNameConfigGroup2;
    std::string name0, name1, name2;

    void Visit(Archive& a) {
        a("lstNameConfigGroup0", lstNameConfigGroup0)("lstNameConfigGroup1", lstNameConfigGroup1);
        a("lstNameConfigGroup2", lstNameConfigGroup2)("name0", name0)("name1", name1)("name2", name2);
    }

    // name0, else name1 for a name in list 1, name2 for one in list 2 (list 2 wins).
    std::string GroupCheck(const std::string& name) const;
};

// Product ids of the three remove-ads offers.
struct ProduckID {
    static constexpr const char* NOADS = "no_ads";
    static constexpr const char* NOADSPACK = "no_ads_pack";
    static constexpr const char* NOADSVIP = "no_ads_bundle";
};

class ConfigDataFirestore : public DataAsset {
public:
    DATA_ASSET_TYPE(ConfigDataFirestore)
    static const char* const kDefaultInfoCampaign;
    static const char* const kDefaultListName;

    GroupUserConfig ConfigGroup;
    std::vector<InfoConfigData> dictInfoConfig;
    InfoConfigData configDefault;

    void Visit(Archive& a) override {
        a("ConfigGroup", ConfigGroup);
        a("dictInfoConfig", dictInfoConfig);
        a("configDefault", configDefault);
    }

    // Reads both remote values; a text that does not read logs "LOI NAY" and leaves its part as it was.
    void InitData();
    // The record of the campaign's group, else configDefault.
    InfoConfigData GetInfo(const std::string& campaign) const;
};
