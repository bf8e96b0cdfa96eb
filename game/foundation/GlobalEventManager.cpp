/*
 * Each method passes its argument on to the matching event and skips the call when that event
 * tests false, so code raising a notification need not check first.
 */
#include "game/foundation/GlobalEventManager.h"

// The whole game object is kept, so other components attached to it persist as well.
void GlobalEventManager::Awake() { DontDestroyOnLoad(gameObject()); }

void GlobalEventManager::OnInfinityHeart() {
    if (InfinityHeart) InfinityHeart.Invoke();
}
void GlobalEventManager::OnBuyRemoveAds() {
    if (BuyRemoveAds) BuyRemoveAds.Invoke();
}
void GlobalEventManager::OnConsumeHeart(int amount) {
    if (ConsumeHeart) ConsumeHeart.Invoke(amount);
}
void GlobalEventManager::OnGainHeart(int amount) {
    if (GainHeart) GainHeart.Invoke(amount);
}
void GlobalEventManager::OnWinLevel(int level) {
    if (WinLevel) WinLevel.Invoke(level);
}
void GlobalEventManager::OnLoseLevel(int level) {
    if (LoseLevel) LoseLevel.Invoke(level);
}
void GlobalEventManager::OnGoldChanged(std::int64_t amount) {
    if (GoldChanged) GoldChanged.Invoke(amount);
}
