#!/usr/bin/env python3
"""Writes the home screen's popups and the "Home" scene, dressed with the UI kit:

- templates/ui: the settings popup ("UI Setting"), the remove-ads offers ("UI Popup Remove Ads Pack"),
  the more-hearts popup ("UI Popup More Heart"), the in-game shop ("UI Popup Shop Ingame", the shop panel
  of tools/make_shop_ui.py inside a popup), the reward display ("UI Popup Reward") and the rating prompt
  ("UI Popup Rating");
- scenes/Home.json: the home screen with its three pages (the shop, the home panel with play and the
  remove-ads offer, the settings entry), the tab bar and the top bar, and the data services and SDK root
  it needs when it runs by itself (game --scene Home).

Run from the repository root: python3 tools/make_popups_home.py. The documents are checked in; run this
again after changing it.
"""
import copy
import json
import os

import make_scenes
import make_shop_ui
from make_scenes import Scene
import ui_kit as kit
import content_doc

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
TEMPLATES = "templates/ui"

DIM = {"color": kit.rgba("night", 0.85), "raycastTarget": True}
INK = "ink"
TITLE = "red_dark"
BANNER_TOP = 0.1  # the banner ad's strip lies below
TABS_TOP = 0.2

catalog = {}


def ref(i):
    return {"ref": i}


class Popup(Scene):
    """A UI document built with the scene helpers and written as a template."""

    def button(self, name, parent, size, pos, look="button_primary", label=None, target=None, method=None,
               anchor=(0.5, 0.5), pivot=(0.5, 0.5), text_role="body", text_color="white", active=True):
        """A button with the kit's look; a click calls `method` on the component `target` when given.
        Answers (object id, Button component)."""
        button = self.comp("Button", {"interactable": True})
        image = self.comp("Image", kit.sliced(look, raycast=True) if not look.startswith("icon:")
                          else kit.icon(look[5:], raycast=True))
        comps = [image, button]
        if target is not None:
            comps.append(self.comp("ClickBinding", {"target": ref(target), "method": method}))
        button["fields"]["targetGraphic"] = ref(image["id"])
        oid, _ = self.ui(name, parent, anchor, anchor, size, pos, pivot, comps, active)
        if label is not None:
            self.text("Text", oid, label, size=(size[0] - 30, size[1] - 16), pos=(0, 4),
                      style=kit.text(text_role, text_color))
        return oid, button

    def close_button(self, parent, target=None, method=None):
        return self.button("ButtonClose", parent, (110, 110), (-20, -20), "icon:button_close", target=target,
                           method=method, anchor=(1, 1), pivot=(1, 1))

    def panel(self, root, size, title, pos=(0, 0)):
        panel, _ = self.ui("Panel", root, size=size, pos=pos, components=[self.comp("Image", kit.sliced("panel"))])
        header, _ = self.ui("Header", panel, (0.5, 1), (0.5, 1), (size[0] - 120, 130), (0, 40), pivot=(0.5, 0.5),
                            components=[self.comp("Image", kit.sliced("ribbon", raycast=False))])
        self.text("Title", header, title, size=(size[0] - 200, 100), pos=(0, 8), style=kit.text("heading"))
        return panel

    def root(self, name, component):
        """The popup's root: fills its canvas with a dimmed backdrop that catches every touch."""
        bg = self.comp("Image", dict(DIM))
        oid, _ = self.stretch(name, 0, [bg, component])
        return oid, bg

    def embed(self, objects, parent):
        """Copies another document's objects under `parent`, with fresh ids; answers the old-to-new map."""
        base = self.next_id
        ids = [o["id"] for o in objects] + [c["id"] for o in objects for c in o["components"]]
        mapping = {old: base + i for i, old in enumerate(sorted(set(ids)))}
        self.next_id = base + len(mapping)

        def remap(value):
            if isinstance(value, dict):
                if set(value) == {"ref"} and isinstance(value["ref"], int):
                    return {"ref": mapping[value["ref"]]}
                return {k: remap(v) for k, v in value.items()}
            if isinstance(value, list):
                return [remap(v) for v in value]
            return value

        for o in objects:
            entry = copy.deepcopy(o)
            entry["id"] = mapping[o["id"]]
            entry["parent"] = mapping[o["parent"]] if o.get("parent") else parent
            for c in entry["components"]:
                c["id"] = mapping[c["id"]]
                c["fields"] = remap(c.get("fields", {}))
            self.objects.append(entry)
        return mapping

    def find(self, oid):
        return next(o for o in self.objects if o["id"] == oid)

    def write_template(self, file_name, key):
        rel = TEMPLATES + "/" + file_name
        with open(os.path.join(CONTENT, rel), "w") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")
        catalog[key] = {"kind": "template", "path": rel}


def shop_panel(s, parent):
    """The shop panel of tools/make_shop_ui.py under `parent`; its remove-ads pack opens the remove-ads
    offers. Answers the UIShop component's id."""
    objects = make_shop_ui.build()["objects"]
    mapping = s.embed(objects, parent)
    shop_root = next(o for o in objects if not o.get("parent"))
    root = s.find(mapping[shop_root["id"]])
    root["components"][0]["fields"] = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                       "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
    # The view fills the panel: the popup or the page keeps the notch margin itself.
    for o in objects:
        if o["name"] == "Scroll View":
            s.find(mapping[o["id"]])["components"][0]["fields"]["anchorMax"] = [1, 1]
        if o["name"] == "RemoveAdsPack":
            pack = s.find(mapping[o["id"]])
            handle = s.comp("RemoveAdsPackHandle")
            pack["components"] += [handle, s.comp("ClickBinding", {"target": ref(handle["id"]),
                                                                   "method": "ClickShowPackAds"})]
    shop = next(c for o in objects for c in o["components"] if c["type"] == "UIShop")
    return mapping[shop["id"]]


def coin_holder(s, parent, pos, anchor=(0, 0.5)):
    """The gold counter with its plus button (the shop at the coin section)."""
    coin = s.comp("CoinHolder", {"typeCurrency": 0})
    pill, _ = s.ui("CoinHolder", parent, anchor, anchor, (300, 84), pos, pivot=(0, 0.5), components=[
        s.comp("Image", kit.sliced("pill", raycast=False)), coin])
    s.image("Icon", pill, kit.icon("coin"), anchor=(0, 0.5), size=(110, 110))
    _, amount = s.text("Quantity", pill, "0", size=(160, 70), pos=(66, 0), anchor=(0, 0.5), pivot=(0, 0.5),
                       style=kit.text("number", alignment=kit.MIDDLE_LEFT, size=44))
    s.button("Add", pill, (70, 70), (10, 0), "icon:badge_add", target=coin["id"], method="ClickToAdd",
             anchor=(1, 0.5), pivot=(1, 0.5))
    coin["fields"]["txtQuantityCoin"] = ref(amount)
    return coin


def heart_button(s, parent, pos, anchor=(0, 0.5), name="Hearts"):
    """The hearts counter: count, infinite icon and countdown; a click opens the shop or the refill."""
    hearts = s.comp("ButtonHeartHandle")
    button = s.comp("Button", {"interactable": True})
    pill, _ = s.ui(name, parent, anchor, anchor, (300, 84), pos, pivot=(0, 0.5), components=[
        s.comp("Image", kit.sliced("pill")), button, hearts])
    stock, _ = s.image("IconHeart", pill, kit.icon("heart"), anchor=(0, 0.5), size=(116, 116))
    infinite, _ = s.image("IconHeartInfinite", pill, kit.icon("heart_infinite"), anchor=(0, 0.5), size=(116, 116),
                          active=False)
    _, count = s.text("Quantity", stock, "5", size=(80, 70), pos=(0, 2), style=kit.text("label", size=40))
    _, countdown = s.text("CountDown", pill, "Full", size=(216, 70), pos=(68, 0), anchor=(0, 0.5), pivot=(0, 0.5),
                          style=kit.text("label", alignment=kit.MIDDLE_LEFT))
    hearts["fields"].update({"txtQuantityHeart": ref(count), "txtCountDown": ref(countdown),
                             "iconHeartStock": ref(stock), "iconHearInfinity": ref(infinite),
                             "heartButton": ref(button["id"])})
    return hearts


def reward_cell(s, name, parent, pos, icon="coin", size=150, active=True):
    """A reward cell (UIResourceItem): background, icon and quantity."""
    cell = s.comp("UIResourceItem")
    bg = s.comp("Image", kit.sliced("panel_inner", raycast=False))
    oid, _ = s.ui(name, parent, size=(size, size), pos=pos, components=[bg, cell], active=active)
    # Sized by the cell's rect, so a cell the reward display resizes stays whole.
    logo = s.comp("Image", kit.icon(icon))
    thumb = s.comp("Image", kit.icon(icon))
    s.ui("IconLogo", oid, (0.15, 0.28), (0.85, 0.92), (0, 0), (0, 0), components=[logo])
    s.ui("IconThumb", oid, (0.15, 0.28), (0.85, 0.92), (0, 0), (0, 0), components=[thumb], active=False)
    qty = s.comp("Text", dict(kit.text("label", INK, size=max(20, size // 5)), text=""))
    s.ui("Quantity", oid, (0, 0), (1, 0.3), (0, 0), (0, 0), components=[qty])
    cell["fields"].update({"iconThumb": ref(thumb["id"]), "iconLogo": ref(logo["id"]),
                           "background": ref(bg["id"]), "txtQuantityLarge": ref(qty["id"])})
    return oid, cell


def image_id(s, oid):
    return next(c["id"] for c in s.find(oid)["components"] if c["type"] == "Image")


def setting_popup():
    s = Popup()
    popup = s.comp("UIPopupSetting")
    root, bg = s.root("UI Setting", popup)
    panel = s.panel(root, (900, 1340), "SETTINGS")
    panel_rect = next(c["id"] for c in s.find(panel)["components"] if c["type"] == "RectTransform")
    _, close = s.close_button(panel)
    fields = {"ButtonClose": ref(close["id"]), "popup": ref(panel_rect), "bg": ref(bg["id"])}
    rows = (("Sound", "sound", "btnSoundOn", "btnSoundOff"), ("Music", "music", "btnMusicOn", "btnMusicOff"),
            ("Vibration", "vibration", "btnHapticOn", "btnHapticOff"))
    for i, (label, icon, on_field, off_field) in enumerate(rows):
        row, _ = s.ui(label, panel, size=(780, 150), pos=(0, 430 - 180 * i), components=[
            s.comp("Image", kit.sliced("panel_inner", raycast=False))])
        s.image("Icon", row, kit.icon(icon), anchor=(0, 0.5), size=(110, 110), pos=(80, 0))
        s.text("Label", row, label, size=(340, 90), pos=(150, 0), anchor=(0, 0.5), pivot=(0, 0.5),
               style=kit.text("body", INK, alignment=kit.MIDDLE_LEFT))
        _, on = s.button("ButtonOn", row, (200, 100), (-30, 0), "button_primary", "ON", anchor=(1, 0.5),
                         pivot=(1, 0.5))
        _, off = s.button("ButtonOff", row, (200, 100), (-30, 0), "button_disabled", "OFF", anchor=(1, 0.5),
                          pivot=(1, 0.5), text_color=INK, active=False)
        fields[on_field] = ref(on["id"])
        fields[off_field] = ref(off["id"])
    actions = (("ButtonReplay", "Replay", "button_secondary", "ClickRePlayLevel", (-200, -160)),
               ("ButtonHome", "Home", "button_secondary", "ClickBackHome", (200, -160)),
               ("ButtonRestore", "Restore Purchases", "button_gold", "RestorePurchase", (0, -300)),
               ("ButtonContact", "Contact Us", "button_primary", "ClickContactUs", (-200, -440)),
               ("ButtonPrivacy", "Privacy", "button_primary", "ClickPrivacy", (200, -440)))
    for name, label, look, method, pos in actions:
        width = 740 if name == "ButtonRestore" else 340
        s.button(name, panel, (width, 120), pos, look, label, target=popup["id"], method=method)
    popup["fields"].update(fields)
    s.write_template("UISetting.json", "UI Setting")


def offer(s, panel, name, y, height, title, desc, icon, method, popup_cid):
    card, _ = s.ui(name, panel, size=(800, height), pos=(0, y), components=[
        s.comp("Image", kit.sliced("panel_inner", raycast=False))])
    s.image("Icon", card, kit.icon(icon), anchor=(0, 1), size=(130, 130), pos=(90, -90))
    s.text("Name", card, title, size=(520, 70), pos=(180, -50), anchor=(0, 1), pivot=(0, 0.5),
           style=kit.text("body", TITLE, alignment=kit.MIDDLE_LEFT))
    s.text("Desc", card, desc, size=(580, 60), pos=(180, -115), anchor=(0, 1), pivot=(0, 0.5),
           style=kit.text("label", INK, display=False, alignment=kit.MIDDLE_LEFT))
    buy, _ = s.button("ButtonBuy", card, (240, 90), (-24, 20), "button_primary", target=popup_cid, method=method,
                      anchor=(1, 0), pivot=(1, 0))
    _, price = s.text("Price", buy, "??", size=(240, 84), pos=(0, 4), style=kit.text("number", size=44))
    return card, price


def remove_ads_popup():
    s = Popup()
    popup = s.comp("UIPopupRemoveAds")
    root, _ = s.root("UI Popup Remove Ads Pack", popup)
    panel = s.panel(root, (920, 1340), "REMOVE ADS")
    _, close = s.close_button(panel)
    pack, pack_price = offer(s, panel, "PackNoAds", 390, 260, "No Interstitials", "No ads between levels",
                             "no_ads", "ClickBuyNoAds", popup["id"])
    banner, banner_price = offer(s, panel, "PackNoAdsBanner", 110, 260, "Remove Ads",
                                 "No interstitials and no banner", "no_ads", "ClickBuyNoAdsBanner", popup["id"])
    vip, vip_price = offer(s, panel, "PackNoAdsVIP", -290, 500, "VIP Bundle", "No ads, and a gift",
                           "no_ads", "ClickBuyNoAdsVIP", popup["id"])
    s.text("Rewards", vip, "You also get", size=(600, 60), pos=(0, -180), anchor=(0.5, 1),
           style=kit.text("label", INK, display=False))
    # Cells the bundle has no entries for stay hidden.
    currency = [reward_cell(s, "Currency%d" % (i + 1), vip, (-300 + 170 * i, -20), "coin", active=False)[1]
                for i in range(2)]
    boosters = [reward_cell(s, "Booster%d" % (i + 1), vip, (40 + 170 * i, -20), "booster_%d" % (i + 1),
                            active=False)[1] for i in range(2)]
    popup["fields"].update({
        "ButtonClose": ref(close["id"]), "txtPriceNoAds": ref(pack_price), "objPackNoAds": ref(pack),
        "txtPriceNoAdsBanner": ref(banner_price), "objPackNoAdsBanner": ref(banner),
        "txtPriceNoAdsVIP": ref(vip_price), "objPackNoAdsVIP": ref(vip),
        "rwCurrency": [ref(c["id"]) for c in currency], "lstRewardsBooster": [ref(c["id"]) for c in boosters]})
    s.write_template("UIPopupRemoveAds.json", "UI Popup Remove Ads Pack")


def more_heart_popup():
    s = Popup()
    popup = s.comp("UIPopupMoreHeart")
    root, _ = s.root("UI Popup More Heart", popup)
    panel = s.panel(root, (880, 1000), "MORE HEARTS")
    s.close_button(panel, target=popup["id"], method="ClickClosePopup")
    hearts = heart_button(s, panel, (-150, 270), anchor=(0.5, 0.5), name="HeartInfo")
    s.image("Heart", panel, kit.icon("heart"), size=(260, 260), pos=(0, 70))
    _, countdown = s.text("CountDown", panel, "Full", size=(700, 70), pos=(0, -100),
                          style=kit.text("label", INK, display=False))
    coin_buy, _ = s.button("ButtonBuyByCoin", panel, (360, 140), (-190, -300), "button_gold",
                           target=popup["id"], method="ClickBuyHertByCoin")
    s.image("Icon", coin_buy, kit.icon("coin"), anchor=(0, 0.5), size=(90, 90), pos=(60, 0))
    _, price = s.text("Price", coin_buy, "1200", size=(220, 90), pos=(40, 4), style=kit.text("number", size=48))
    ad_buy, _ = s.button("ButtonBuyByAds", panel, (360, 140), (190, -300), "button_primary",
                         target=popup["id"], method="ClickBuyHertByAds")
    s.image("Icon", ad_buy, kit.icon("video_ad"), anchor=(0, 0.5), size=(90, 90), pos=(60, 0))
    s.text("Text", ad_buy, "+1", size=(220, 90), pos=(40, 4), style=kit.text("number", size=48))
    s.text("Refill", panel, "Refill to 5", size=(360, 50), pos=(-190, -400), style=kit.text("small", INK, False))
    s.text("OneHeart", panel, "Watch for one", size=(360, 50), pos=(190, -400), style=kit.text("small", INK, False))
    popup["fields"].update({"btnHeartInfo": ref(hearts["id"]), "txtPriceCoinHeart": ref(price),
                            "txtCountDownHeart": ref(countdown)})
    s.write_template("UIPopupMoreHeart.json", "UI Popup More Heart")


def shop_popup():
    s = Popup()
    popup = s.comp("UIPopupShopInGame")
    root, _ = s.stretch("UI Popup Shop Ingame", 0, [s.comp("Image", kit.backdrop("background_sky")), popup])
    area, _ = s.ui("ShopArea", root, (0, 0), (1, kit.TOP - 0.07), (0, 0), (0, 0))
    shop = shop_panel(s, area)
    bar, _ = s.ui("TopBar", root, (0, kit.TOP), (1, kit.TOP), (0, 120), (0, 0), pivot=(0.5, 1))
    coins = coin_holder(s, bar, (90, 0))
    hearts = heart_button(s, bar, (500, 0))
    _, close = s.button("ButtonClose", bar, (110, 110), (-30, 0), "icon:button_close", anchor=(1, 0.5),
                        pivot=(1, 0.5))
    popup["fields"].update({"ButtonClose": ref(close["id"]), "buttonHeartHandle": ref(hearts["id"]),
                            "goldHolder": ref(coins["id"]), "uiShop": ref(shop)})
    s.write_template("UIPopupShopInGame.json", "UI Popup Shop Ingame")


def reward_popup():
    s = Popup()
    popup = s.comp("UIShowReward")
    root, _ = s.root("UI Popup Reward", popup)
    panel = s.panel(root, (900, 900), "REWARDS")
    grid = s.comp("GridLayoutGroup", {"cellSize": [130, 130], "spacing": [16, 16], "childAlignment": 0,
                                      "constraint": 1, "constraintCount": 5,
                                      "padding": {"left": 24, "right": 24, "top": 24, "bottom": 24}})
    holder, _ = s.ui("Holder", panel, size=(780, 560), pos=(0, 60), components=[grid])
    s.ui("Templates", panel, size=(0, 0), active=False)
    templates = s.objects[-1]["id"]
    _, cell = reward_cell(s, "Cell", templates, (0, 0), size=130)
    holder_rect = next(c["id"] for c in s.find(holder)["components"] if c["type"] == "RectTransform")
    _, claim = s.button("ButtonClaim", panel, (420, 130), (0, -340), "button_primary", "CLAIM",
                        text_role="heading")
    popup["fields"].update({"ButtonClose": ref(claim["id"]), "holder": ref(holder_rect), "prefab": ref(cell["id"])})
    s.write_template("UIPopupReward.json", "UI Popup Reward")


def rating_popup():
    s = Popup()
    popup = s.comp("UIPopupRate")
    # Opened on the scene canvas.
    popup_root, _ = s.root("UI Popup Rating", popup)
    panel = s.panel(popup_root, (900, 800), "RATE US")
    close_oid, close = s.close_button(panel)
    s.find(close_oid)["active"] = False  # shown once the rating is sent
    s.text("Question", panel, "Enjoying the game?", size=(760, 80), pos=(0, 200),
           style=kit.text("body", INK))
    stars, images = [], []
    for i in range(5):
        oid, button = s.button("Star%d" % (i + 1), panel, (140, 140), (-320 + 160 * i, 30), "icon:star")
        stars.append(ref(button["id"]))
        images.append(ref(image_id(s, oid)))
    _, rate = s.button("ButtonRate", panel, (420, 130), (0, -250), "button_primary", "RATE", text_role="heading")
    popup["fields"].update({"IsScreen": True, "ButtonClose": ref(close["id"]), "btnRate": ref(rate["id"]),
                            "btnStars": stars, "imgStars": images,
                            "iconStars": [kit.sprite("star_empty"), kit.sprite("star")]})
    s.write_template("UIPopupRating.json", "UI Popup Rating")


def tab(s, bar, index, name, icon, highlight_x):
    tab_comp = s.comp("ButtonBottom", {"OnIcon": kit.sprite(icon), "OffIcon": kit.sprite(icon), "page": index})
    button = s.comp("Button", {"interactable": True})
    oid, _ = s.ui("Tab" + name, bar, size=(300, 190), pos=(highlight_x, 0), components=[
        s.comp("Image", {"color": [0, 0, 0, 0], "raycastTarget": True}), button, tab_comp,
        s.comp("ClickBinding", {"target": ref(tab_comp["id"]), "method": "ClickTab"})])
    image = s.comp("Image", kit.icon(icon))
    _, icon_rect = s.ui("Icon", oid, size=(110, 110), pos=(0, -20), components=[image])
    _, label_rect = s.ui("Label", oid, size=(280, 56), pos=(0, -62), components=[
        s.comp("Text", dict(kit.text("label"), text=name))])
    tab_comp["fields"].update({"icon": ref(icon_rect), "label": ref(label_rect), "iconImg": ref(image["id"])})
    return tab_comp


def home_scene():
    s = Popup()
    home_scene_comp = s.comp("HomeScene")
    data = s.comp("DataSystem", {"dataShop": "DataConfigShop", "dataCurrency": "DataCurrencyInfoRewards"})
    timer = s.comp("TimerSystem")
    sound = s.comp("SoundManager", {"objectSound": "SoundObject", "SoundButton": "Sound Click"})
    hearts_record = s.comp("HeartController")
    pooler = s.comp("ObjectPooler", {"RootPoolName": "Pools"})
    s.obj("Home", components=[home_scene_comp, data, timer, sound, hearts_record, pooler])
    make_scenes.sdk(s)
    s.obj("Main Camera", components=[s.comp("Camera", {"fieldOfView": 60})], tag="MainCamera")

    canvas, _ = s.canvas("Canvas")
    manager = s.comp("UIHomeManager")
    s.find(canvas)["components"].append(manager)
    screens, screens_rect = s.stretch("Screens", canvas, [s.comp("Image", kit.backdrop("background_sky"))])
    # The pages beside the one shown are clipped.
    pages, pages_rect = s.stretch("Pages", screens, [s.comp("RectMask2D")])
    page_rects = []
    # Pages fill the screen between the top bar and the tab bar, side by side.
    for index, name in enumerate(("PageShop", "PageHome", "PageSettings")):
        page, page_rect = s.ui(name, pages, (0, TABS_TOP), (1, kit.TOP - 0.07), (0, 0), (0, 0))
        page_rects.append(page_rect)
        if index == 0:
            shop = shop_panel(s, page)
        elif index == 1:
            home_panel = s.comp("HomeUI")
            s.find(page)["components"].append(home_panel)
            s.image("Rays", page, kit.icon("rays"), size=(1000, 1000), pos=(0, 360))
            s.image("Logo", page, kit.icon("weapon_12"), size=(420, 420), pos=(0, 380))
            s.text("Title", page, "Blade Merge", size=(900, 140), pos=(0, 80), style=kit.text("title", "gold"))
            s.button("ButtonPlay", page, (520, 180), (0, -220), "button_primary", "PLAY",
                     target=home_panel["id"], method="ClickToGamePlay", text_role="title")
            handle = s.comp("RemoveAdsPackHandle")
            offer_btn, _ = s.button("ButtonRemoveAds", page, (520, 140), (0, -440), "button_gold",
                                    target=handle["id"], method="ClickShowPackAds")
            s.find(offer_btn)["components"].append(handle)
            s.image("Icon", offer_btn, kit.icon("no_ads"), anchor=(0, 0.5), size=(100, 100), pos=(70, 0))
            s.text("Text", offer_btn, "Remove Ads", size=(360, 100), pos=(50, 4), style=kit.text("body"))
        else:
            card, _ = s.ui("Card", page, size=(800, 620), pos=(0, 100), components=[
                s.comp("Image", kit.sliced("panel"))])
            s.image("Icon", card, kit.icon("gear"), size=(220, 220), pos=(0, 120))
            s.text("Text", card, "Sound, music, vibration and support", size=(700, 120), pos=(0, -60),
                   style=kit.text("body", INK, display=False))
            settings_entry = card
    # The top bar over the pages.
    top_group = s.comp("CanvasGroup", {"alpha": 1, "interactable": True, "blocksRaycasts": True})
    top_handle = s.comp("TopHandle")
    bar, _ = s.ui("TopBar", screens, (0, kit.TOP), (1, kit.TOP), (0, 120), (0, 0), pivot=(0.5, 1),
                  components=[top_group, top_handle])
    coins = coin_holder(s, bar, (90, 0))
    hearts = heart_button(s, bar, (500, 0))
    setting, _ = s.button("ButtonSetting", bar, (120, 120), (-30, 0), "button_secondary", target=top_handle["id"],
                          method="ClickButtonSetting", anchor=(1, 0.5), pivot=(1, 0.5))
    s.image("Icon", setting, kit.icon("gear"), size=(76, 76), pos=(0, 4))
    cheat, _ = s.button("ButtonCheat", bar, (110, 110), (-170, 0), "button_disabled", "DEV", target=top_handle["id"],
                        method="ClickCheat", anchor=(1, 0.5), pivot=(1, 0.5), text_role="small", text_color=INK,
                        active=False)
    top_handle["fields"].update({"buttonHeartHandle": ref(hearts["id"]), "goldHolder": ref(coins["id"]),
                                 "btnCheat": ref(cheat)})
    s.button("ButtonSettings", settings_entry, (480, 140), (0, -220), "button_primary", "Open Settings",
             target=top_handle["id"], method="ClickButtonSetting")
    # The tab bar along the bottom, above the banner's strip.
    tabs_bar, _ = s.ui("TabBar", screens, (0, BANNER_TOP), (1, TABS_TOP), (0, 0), (0, 0), components=[
        s.comp("Image", kit.sliced("header", raycast=True))])
    highlight, highlight_rect = s.ui("Highlight", tabs_bar, size=(290, 170), pos=(0, 0), components=[
        s.comp("Image", kit.sliced("panel_inner", kit.rgba("white", 0.35), raycast=False))])
    tabs = [tab(s, tabs_bar, i, name, icon, -320 + 320 * i)
            for i, (name, icon) in enumerate((("Shop", "shop"), ("Home", "home"), ("Settings", "gear")))]
    dialogs, dialogs_rect = s.stretch("Dialogs", canvas)
    manager["fields"].update({
        "canvasScene": ref(screens_rect), "canvasDialog": ref(dialogs_rect), "homeUI": ref(home_panel["id"]),
        "uiShop": ref(shop), "topHandle": ref(top_handle["id"]), "buttonBottoms": [ref(t["id"]) for t in tabs],
        "transformDown": ref(highlight_rect), "panelSence0": ref(page_rects[0]), "panelSence1": ref(page_rects[1]),
        "panelSence2": ref(page_rects[2]), "RectScreen": ref(pages_rect), "objCheat": ref(cheat),
        "top": ref(top_group["id"])})
    s.obj("EventSystem", components=[s.comp("EventSystem")])
    home_scene_comp["fields"].update({"homeManager": ref(manager["id"]), "dataSystem": ref(data["id"]),
                                      "timerSystem": ref(timer["id"]), "soundManager": ref(sound["id"]),
                                      "hearts": ref(hearts_record["id"])})
    with open(os.path.join(CONTENT, "scenes", "Home.json"), "w") as f:
        json.dump({"objects": s.objects}, f, indent=1)
        f.write("\n")
    catalog["Home"] = {"kind": "scene", "path": "scenes/Home.json"}


def main():
    setting_popup()
    remove_ads_popup()
    more_heart_popup()
    shop_popup()
    reward_popup()
    rating_popup()
    home_scene()
    content_doc.update_catalog(catalog)


if __name__ == "__main__":
    main()
