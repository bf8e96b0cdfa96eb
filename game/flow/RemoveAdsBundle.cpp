/*
 * Keeps the bundle's debt as one flag in the player prefs and pays it out later. Owe raises the
 * flag; GrantOwed checks it, reads the rewards from the shop data of that moment and lowers it in
 * the same step that hands them over.
 */
#include "game/flow/RemoveAdsBundle.h"

#include "game/flow/GameManager.h"
#include "game/foundation/HelperTool.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/DataSystem.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"

std::vector<ItemPackage> RemoveAdsBundle::Rewards() {
    DataSystem* system = DataSystem::Instance();
    const DataConfigShop* shop = system ? system->dataShop.get() : nullptr;
    return shop ? shop->PackRemoveAdsBundle.GetPackReward() : std::vector<ItemPackage>{};
}

void RemoveAdsBundle::Owe() {
    KestroPlayerPrefs::SetBool(KEY_OWED, true);
    KestroPlayerPrefs::SaveFlags();
    if (GameManager* game = GameManager::Instance()) game->IsRestorePurchaseRemoveAds = true;
}

bool RemoveAdsBundle::IsOwed() {
    return KestroPlayerPrefs::GetBool(KEY_OWED);
}

bool RemoveAdsBundle::GrantOwed() {
    if (!IsOwed()) return false;
    const std::vector<ItemPackage> rewards = Rewards();
    // Leaving before the flag is touched keeps the debt for a later call.
    if (rewards.empty()) {
        Log::Warning("[RemoveAdsBundle] no shop data: the owed bundle waits");
        return false;
    }
    // Holds the rewards by reference, so it must not outlive this call.
    auto grant = [&rewards] {
        KestroPlayerPrefs::SetBool(KEY_OWED, false);
        HelperTool::ReceiveAndShowRewardBasePackage(rewards);
    };
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    auto* store = sdk ? sdk->IAPManager() : nullptr;
    bool granted = true;
    if (store) {
        granted = store->GrantOutsideStore(kGrantId, grant);
    } else {
        // With no store to go through, the lowered flag is saved here.
        grant();
        KestroPlayerPrefs::SaveFlags();
    }
    if (!granted) return false;
    if (GameManager* game = GameManager::Instance()) game->IsRestorePurchaseRemoveAds = false;
    Log::Info("[RemoveAdsBundle] the owed bundle is granted");
    return true;
}
