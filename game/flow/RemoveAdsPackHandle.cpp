/*
 * Forwards the click to the home manager and does nothing when there is none.
 */
#include "game/flow/RemoveAdsPackHandle.h"

#include "game/flow/UIHomeManager.h"

REGISTER_COMPONENT(RemoveAdsPackHandle);
INVOKABLE(RemoveAdsPackHandle, ClickShowPackAds);

void RemoveAdsPackHandle::ClickShowPackAds() {
    if (UIHomeManager* home = UIHomeManager::Instance()) home->OpenUIRemoveAdsPack();
}
