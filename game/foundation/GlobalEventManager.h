#pragma once
// The process-wide hub of typed notifications; only GoldChanged is raised and heard in the game.
#include "game/foundation/Singleton.h"

#include <cstdint>
#include <functional>

class GlobalEventManager : public SingletonComponent<GlobalEventManager> {
public:
    using SimpleEvent = std::function<void()>;
    using IntEvent = std::function<void(int i)>;
    using LongEvent = std::function<void(std::int64_t l)>;

    Event<> InfinityHeart;
    Event<> BuyRemoveAds;
    Event<int> ConsumeHeart;
    Event<int> GainHeart;
    Event<int> WinLevel;
    Event<int> LoseLevel;
    Event<std::int64_t> GoldChanged; // the signed change of gold

    void OnInfinityHeart();
    void OnBuyRemoveAds();
    void OnConsumeHeart(int amount);
    void OnGainHeart(int amount);
    void OnWinLevel(int level);
    void OnLoseLevel(int level);
    void OnGoldChanged(std::int64_t amount);

protected:
    // Replaces the base's handler: the hub registers only through Instance, and outlives scene loads.
    void Awake() override;
};
