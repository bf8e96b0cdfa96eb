#pragma once
// The balance of one item (gold in practice) with a plus button; counts to the new balance on every
// gold change. Its owners call LoadData from their start steps.
#include "game/Common.h"
#include "game/foundation/Item.h"

#include <cstdint>

class CoinHolder : public Behaviour {
public:
    COMPONENT_TYPE(CoinHolder)

    EItem typeCurrency = EItem::GOLD;
    Ref<Text> txtQuantityCoin; // a plain decimal number
    bool initEvent = false;    // subscribed to GoldChanged
    Tween tweener;             // the last count

    // Shows the balance and subscribes once; nothing when the holder's own object is switched off.
    void LoadData();
    // GoldChanged handler; the signed change is not used.
    void ReloadUI(std::int64_t quantity);
    // The plus button: the shop at the coin section (gold only).
    void ClickToAdd();

    void Visit(Archive& a) override;

protected:
    void Start() override { LoadData(); }
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    std::int64_t Balance() const;
    void Release();
    EventToken goldToken = 0;
};
