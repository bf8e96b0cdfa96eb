#pragma once
// The booster rules read from remote configuration: from which level each booster is open and what
// each costs, plus the once-only booster gift.
#include "game/Common.h"
#include "game/foundation/Item.h"

#include <string>

struct ConfigUnlockBooster {
    int IndexLevelBooster1 = 0;
    int IndexLevelBooster2 = 0;
    int IndexLevelBooster3 = 0;
    int IndexLevelBooster4 = 0;

    void Visit(Archive& a) {
        a("IndexLevelBooster1", IndexLevelBooster1);
        a("IndexLevelBooster2", IndexLevelBooster2);
        a("IndexLevelBooster3", IndexLevelBooster3);
        a("IndexLevelBooster4", IndexLevelBooster4);
    }
};

struct ConfigBuyBooster {
    int Price_Booster_1 = 0;
    int Price_Booster_2 = 0;
    int Price_Booster_3 = 0;
    int Price_Booster_4 = 0;

    void Visit(Archive& a) {
        a("Price_Booster_1", Price_Booster_1);
        a("Price_Booster_2", Price_Booster_2);
        a("Price_Booster_3", Price_Booster_3);
        a("Price_Booster_4", Price_Booster_4);
    }
};

// Same family as the two above; nothing reads it.
struct ConfigLevelFeatureOpen {
    bool IsOpen = false;
    int IndexLevelOpen = 0;

    void Visit(Archive& a) {
        a("IsOpen", IsOpen);
        a("IndexLevelOpen", IndexLevelOpen);
    }
};

class BoosterManager : public Behaviour {
public:
    COMPONENT_TYPE(BoosterManager)

    static constexpr const char* PREF_FIRST_BOOSTER_REWARDS = "1st_booster_play_rewards";
    static constexpr int kLockedPrice = 9999;

    // Built-in defaults until the remote texts are read.
    ConfigUnlockBooster config;
    ConfigBuyBooster configPriceBooster;

    BoosterManager();

    // Start-up entry point: the once-only gift, then both rules.
    void LoadData();
    // Reads both rules again (after the remote configuration arrived).
    void ReloadDataFirebase();

    bool IsOpenBooster(EItem ebooster) const;
    int GetPriceBooster(EItem ebooster) const;

    void LoadDataBoosterFirst();
    void AddInitialBoosters(int quantity);
    void LogData() const;

    void Visit(Archive&) override {}

    // The game manager's booster rules; null without a game manager holding them.
    static BoosterManager* FromGameManager();
    // Opens the shop at `item` through the game manager, when it can.
    static void OpenShop(EItem item);

private:
    void ReadRecords();
    static int CurrentLevel();
};
