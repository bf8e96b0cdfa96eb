#!/usr/bin/env python3
"""Writes the developer scene "MobileTool" (content/scenes/MobileTool.json): the ad test screen and the
purchase test screen, one above the other.

Run from the repository root: python3 tools/make_mobiletool.py. The document is checked in; run this
again after changing it.
"""
from make_scenes import Scene

BUTTON = [0.25, 0.35, 0.6, 1]
PANEL = [0.12, 0.13, 0.2, 1]


def button(s, name, parent, label, pos, components=()):
    b = s.comp("Button", {"interactable": True})
    oid, _ = s.ui(name, parent, size=(440, 120), pos=pos,
                  components=[s.comp("Image", {"color": BUTTON}), b] + list(components))
    s.text("Text", oid, label, size=(420, 110), font=36)
    return oid, b["id"]


def ads_screen(s, canvas):
    demo = s.comp("Kestro::Monetization::Ads::Demo")
    panel, _ = s.ui("Ads Demo", canvas, (0, 0.5), (1, 1), (-40, -40), (0, 0),
                    components=[s.comp("Image", {"color": PANEL}), demo])
    s.text("Title", panel, "Ads", size=(600, 90), pos=(0, 300), font=56)
    for i, (name, label, method) in enumerate((("ButtonInterstitial", "Interstitial", "ShowInterstitialAd"),
                                               ("ButtonRewarded", "Rewarded", "ShowRewardedAds"),
                                               ("ButtonShowBanner", "Show banner", "ShowBanner"),
                                               ("ButtonHideBanner", "Hide banner", "HideBanner"))):
        pos = (-240 + 480 * (i % 2), 120 - 180 * (i // 2))
        button(s, name, panel, label, pos, [s.comp("ClickBinding", {"target": {"ref": demo["id"]},
                                                                   "method": method})])


def purchase_screen(s, canvas):
    demo = s.comp("Kestro::Monetization::Iap::Demo")
    panel, _ = s.ui("Purchase Demo", canvas, (0, 0), (1, 0.5), (-40, -40), (0, 0),
                    components=[s.comp("Image", {"color": PANEL}), demo])
    s.text("Title", panel, "Purchases", size=(600, 90), pos=(0, 300), font=56)
    _, no_ads = button(s, "ButtonBuyNoAds", panel, "Buy no ads", (-240, 120))
    _, second = button(s, "ButtonBuySecond", panel, "Buy second", (240, 120))
    _, restore = button(s, "ButtonRestore", panel, "Restore", (-240, -60))
    _, refresh = button(s, "ButtonRefreshPrices", panel, "Refresh prices", (240, -60))
    _, price_no_ads = s.text("PriceNoAds", panel, "?", size=(440, 70), pos=(-240, -200))
    _, price_second = s.text("PriceSecond", panel, "?", size=(440, 70), pos=(240, -200))
    demo["fields"].update({"buyNoAdsButton": {"ref": no_ads}, "buySecondButton": {"ref": second},
                           "restoreButton": {"ref": restore}, "refreshPricesButton": {"ref": refresh},
                           "priceNoAdsText": {"ref": price_no_ads}, "priceSecondText": {"ref": price_second}})


def mobile_tool():
    s = Scene()
    canvas, _ = s.canvas("Canvas")
    s.stretch("Background", canvas, [s.comp("Image", {"color": [0.05, 0.05, 0.1, 1], "raycastTarget": False})])
    ads_screen(s, canvas)
    purchase_screen(s, canvas)
    tycoon, _ = s.ui("ButtonTycoon", canvas, (0.5, 0), (0.5, 0), (440, 120), (0, 90), components=[
        s.comp("Image", {"color": BUTTON}), s.comp("Button", {"interactable": True}),
        s.comp("Manager::TycoonSceneButton")])
    s.text("Text", tycoon, "Tycoon", size=(420, 110), font=36)
    s.obj("EventSystem", components=[s.comp("EventSystem")])
    s.write("MobileTool.json")


if __name__ == "__main__":
    mobile_tool()
