#pragma once
// The scrolling shop panel: the remove-ads pack, the starter pack, the combo bundles and the coin packs, in
// sections it can scroll to.
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/Common.h"
#include "game/foundation/ETypeArea.h"
#include "game/meta/DataConfigShop.h"
#include "game/foundation/Item.h"
#include "game/meta/ShopPack.h"

#include <map>
#include <vector>

struct RewardElement {
    EItem type = EItem::GOLD;
    int amount = 0;

    void Visit(Archive& a) {
        a("type", type);
        a("amount", amount);
    }
};

class UIShop : public Behaviour {
public:
    COMPONENT_TYPE(UIShop)

    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> contentPanel;
    Ref<RectTransform> CoinArea;
    Ref<RectTransform> BoosterArea; // heart requests land here too
    Ref<GameObject> objectNoAdsPack;
    Ref<StarterPack> starterPack;
    std::map<EPackCombo, Ref<PackCombo>> packCombo;
    std::vector<Ref<PackCoinInShop>> packCoinInShops; // list position = coin-pack index

    // Refreshes every section; the first call starts listening to no-ads purchases.
    void LoadData();

    void ScrollToAreaCoin(bool isAnimMove = false) { SnapTo(CoinArea.get(), isAnimMove); }
    void ScrollToAreaBooster(bool isAnimMove = false) { SnapTo(BoosterArea.get(), isAnimMove); }
    void ScrollToAreaHeart(bool isAnimMove = false) { SnapTo(BoosterArea.get(), isAnimMove); }
    void ScrollToArea(ETypeArea type, bool isAnimMove = false);
    // Brings the section near the top of the view: a quarter of the screen height below it.
    void SnapTo(RectTransform* target, bool isAnimMove = false);

    bool IsListeningNoAds() const { return isInit; }

    void Visit(Archive& a) override;

protected:
    void OnDisable() override { StopListeningNoAds(); }
    void OnDestroy() override { StopListeningNoAds(); }

private:
    void RefreshNoAdsPack();
    void StopListeningNoAds();

    bool isInit = false;
    Action noAdsListener;
};
