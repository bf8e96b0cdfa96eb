#pragma once
// The remove-ads bundle's rewards, and the debt of one bought while no home screen could grant them:
// noted in the plain store inside the purchase's own grant (so it is on disk with the purchase), then
// granted once, journaled like a purchase, at the next lobby arrival, also after a restart.
#include "game/meta/Package.h"

#include <vector>

class RemoveAdsBundle {
public:
    static constexpr const char* KEY_OWED = "remove_ads_bundle_owed";
    // Names the grant of the debt in the purchase journal (the bundle sells once per install).
    static constexpr const char* kGrantId = "owed:no_ads_bundle";

    // The rewards of the shop's remove-ads bundle; empty without the shop data.
    static std::vector<ItemPackage> Rewards();
    // Notes the debt (and the game manager's flag).
    static void Owe();
    static bool IsOwed();
    // Grants an owed bundle once and clears the debt with it. False when none is owed or the grant could
    // not be saved (the debt stays for the next arrival).
    static bool GrantOwed();
};
