/*
 * Connects four buttons to the purchase controller and writes two prices into text fields.
 * Products are picked by their position in the controller's config, so the order of that list
 * decides what each button buys. Button handlers are attached while the component is enabled, and
 * every action looks the controller up again and does nothing with it when it is absent.
 */
#include "game/sdk/IapDemo.h"

#include "game/sdk/IAPController.h"

namespace Kestro::Monetization::Iap {

// The variable exists for its initializer, which registers the factory under the spelled-out type
// name before any scene asks for it. The plus sign turns the lambda into a plain function pointer.
[[maybe_unused]] static const bool registered = ComponentRegistry::Add(
    Demo::kTypeName, +[]() -> std::unique_ptr<Component> { return std::make_unique<Demo>(); });

namespace {

IAPController* Controller() {
    IAPController* iap = IAPController::Instance();
    if (!iap) Log::Warning("[Demo] no purchase controller: the SDK root is not loaded");
    return iap;
}

} // namespace

void Demo::OnEnable() {
    if (Button* b = buyNoAdsButton.get()) b->onClick.AddListener(this, &Demo::BuyNoAds);
    if (Button* b = buySecondButton.get()) b->onClick.AddListener(this, &Demo::BuySecond);
    if (Button* b = restoreButton.get()) b->onClick.AddListener(this, &Demo::Restore);
    if (Button* b = refreshPricesButton.get()) b->onClick.AddListener(this, &Demo::RefreshPrices);
}

// Mirrors OnEnable() pair by pair; a handler left attached would run twice per click after the
// next enable.
void Demo::OnDisable() {
    if (Button* b = buyNoAdsButton.get()) b->onClick.RemoveListener(this, &Demo::BuyNoAds);
    if (Button* b = buySecondButton.get()) b->onClick.RemoveListener(this, &Demo::BuySecond);
    if (Button* b = restoreButton.get()) b->onClick.RemoveListener(this, &Demo::Restore);
    if (Button* b = refreshPricesButton.get()) b->onClick.RemoveListener(this, &Demo::RefreshPrices);
}

std::string Demo::ProductAt(std::size_t index) {
    IAPController* iap = IAPController::Instance();
    const IapConfig* config = iap ? iap->iapConfig.get() : nullptr;
    // With one product in the config, index 0 passes and index 1 gives an empty id, which Buy()
    // treats as a missing product.
    if (!config || index >= config->GetProductId().size()) return {};
    return config->GetProductId()[index].ProductID;
}

void Demo::Buy(std::size_t index, bool hideNoAdsButton) {
    IAPController* iap = Controller();
    if (!iap) return;
    const std::string id = ProductAt(index);
    if (id.empty()) {
        Log::Warning("[Demo] the purchase config has no product " + std::to_string(index + 1));
        return;
    }
    // The callback holds its own copy of the button reference instead of this, so it does not
    // depend on the screen still existing when the purchase completes. The button is checked again
    // at that moment.
    Ref<Button> noAds = buyNoAdsButton;
    iap->Purchase(id, [hideNoAdsButton, noAds](const ProductInfo& info) {
        Log::Info("[Demo] bought " + info.ProductID);
        if (Button* b = noAds.get(); b && hideNoAdsButton) b->gameObject()->SetActive(false);
    });
}

void Demo::BuyNoAds() {
    Buy(0, true);
}
void Demo::BuySecond() {
    Buy(1, false);
}

void Demo::Restore() {
    if (IAPController* iap = Controller()) iap->RestorePurchases();
    if (Button* b = buyNoAdsButton.get()) b->gameObject()->SetActive(true);
}

void Demo::RefreshPrices() {
    IAPController* iap = Controller();
    if (!iap) return;
    if (Text* t = priceNoAdsText.get()) t->SetText(iap->GetLocalizedPrice(ProductAt(0)));
    if (Text* t = priceSecondText.get()) t->SetText(iap->GetLocalizedPrice(ProductAt(1)));
}

} // namespace Kestro::Monetization::Iap
