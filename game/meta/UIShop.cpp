/*
 * Fills the shop's packs from the current purchase state and scrolls its content to a chosen
 * section. LoadData refreshes the packs and subscribes to the no-ads purchase event, whose handler
 * updates the remove-ads pack while the panel is open. Disabling or destroying the panel
 * unsubscribes, so LoadData has to run again to restore the subscription. The scroll methods only
 * pick a section; SnapTo does the movement.
 */
#include "game/meta/UIShop.h"

#include "engine/anim/Methods.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/KestroEventManager.h"
#include "game/sdk/KestroSDKManager.h"

using Kestro::SDK::KestroEventManager;
using Kestro::SDK::KestroSDKManager;

REGISTER_COMPONENT(UIShop);
// The panel's buy buttons call their pack by name (a second registration elsewhere is harmless).
INVOKABLE(ShopPack, BuyPack);

namespace {
constexpr float kSnapDuration = 0.5f;
constexpr float kSnapScreenShare = 0.25f;
} // namespace

void UIShop::Visit(Archive& a) {
    a("scrollRect", scrollRect);
    a("contentPanel", contentPanel);
    a("CoinArea", CoinArea);
    a("BoosterArea", BoosterArea);
    a("objectNoAdsPack", objectNoAdsPack);
    a("starterPack", starterPack);
    a("packCombo", packCombo);
    a("packCoinInShops", packCoinInShops);
}

void UIShop::LoadData() {
    RefreshNoAdsPack();

    if (StarterPack* starter = starterPack.get()) {
        starter->LoadData();
        starter->gameObject()->SetActive(!StarterPackController::IsBoughtPack());
    }

    for (auto& [kind, view] : packCombo)
        if (PackCombo* combo = view.get()) combo->LoadData(kind);

    // Empty slots are skipped but still counted: with slot 1 empty, slot 2 still loads coin pack
    // 2.
    for (std::size_t i = 0; i < packCoinInShops.size(); ++i)
        if (PackCoinInShop* coin = packCoinInShops[i].get()) coin->LoadData(static_cast<int>(i));

    if (!isInit) {
        noAdsListener = Action(this, &UIShop::RefreshNoAdsPack);
        // isInit takes the result of the subscription, so the next LoadData repeats a failed
        // attempt.
        isInit = KestroEventManager::StartListening(KestroSDKManager::EV_PURCHASED_NOADS, noAdsListener);
    }
}

void UIShop::RefreshNoAdsPack() {
    if (GameObject* pack = objectNoAdsPack.get()) pack->SetActive(!KestroSDKManager::IsNoAdsVip());
}

void UIShop::StopListeningNoAds() {
    // OnDisable and OnDestroy both come here; the flag turns the second call into a no-op.
    if (!isInit) return;
    KestroEventManager::StopListening(KestroSDKManager::EV_PURCHASED_NOADS, noAdsListener);
    isInit = false;
}

void UIShop::ScrollToArea(ETypeArea type, bool isAnimMove) {
    switch (type) {
    case ETypeArea::coin:
        ScrollToAreaCoin(isAnimMove);
        break;
    case ETypeArea::booster:
        ScrollToAreaBooster(isAnimMove);
        break;
    case ETypeArea::heart:
        ScrollToAreaHeart(isAnimMove);
        break;
    }
}

// Both paths end at the same height, so an instant snap shows the section as the animated one does. A
// snap replaces any snap still running.
void UIShop::SnapTo(RectTransform* target, bool isAnimMove) {
    ScrollRect* view = scrollRect.get();
    RectTransform* content = contentPanel.get();
    if (!view || !content || !target) {
        Log::Warning("[UIShop] SnapTo: scroll view, content or section missing");
        return;
    }
    view->StopMovement();
    // Pending layout is applied first, or the positions read below could be stale.
    Canvas::ForceUpdateCanvases();

    const Transform* space = view->transform();
    const float offset = space->InverseTransformPoint(content->position()).y -
                         space->InverseTransformPoint(target->position()).y;
    // With the content 800 units above the section and a screen height of 1920, endY is 800 - 480
    // = 320.
    const float endY = offset - kSnapScreenShare * static_cast<float>(Screen::height);

    // A tween still running would overwrite the position set below.
    Tweens::Kill(content);
    if (isAnimMove)
        UiTweens::AnchorPosY(content, endY, kSnapDuration).SetEase(Ease::Linear).SetUpdate(true);
    else
        content->SetAnchoredPosition(Vector2(content->anchoredPosition().x, endY));
}
