#pragma once
// The tycoon's money, in memory only: the Space key adds 100 each time it goes down.
#include "game/Common.h"

namespace Manager {

class CurrencyManager : public Behaviour {
public:
    COMPONENT_TYPE(Manager::CurrencyManager)

    static constexpr int kKeyMoney = 100;

    // The manager created last, or null.
    static CurrencyManager* Instance() { return instance.get(); }
    static void ResetStatics() { instance = nullptr; }

    int CurrentMoney = 0;

    bool CanAfford(int amount) const { return CurrentMoney >= amount; }
    void Spend(int amount) { CurrentMoney -= amount; }
    void AddMoney(int amount) { CurrentMoney += amount; }
    void Init(int money) { CurrentMoney = money; }

    void Visit(Archive& a) override { a("CurrentMoney", CurrentMoney); }

protected:
    void Awake() override { instance = this; }
    void Update() override;

private:
    static inline Ref<CurrencyManager> instance;
};

} // namespace Manager
