#!/usr/bin/env python3
"""Writes the game's main scenes (Boot, GamePlay, Merge Weapon) as content documents.

Run from the repository root: python3 tools/make_scenes.py. The documents are checked in; run this again
after changing it.
"""
import json
import os

import make_combat
import make_merge
import ads_native_doc
from content_doc import Doc
import ui_kit as kit

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
UI_LAYER = 5


class Scene(Doc):
    def ui(self, name, parent, anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), size=(0, 0), pos=(0, 0),
           pivot=(0.5, 0.5), components=(), active=True):
        rect = self.comp("RectTransform", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                           "pivot": list(pivot), "sizeDelta": list(size),
                                           "anchoredPosition": list(pos)})
        oid = self.obj(name, parent, [rect] + list(components), layer=UI_LAYER, active=active)
        return oid, rect["id"]

    def canvas(self, name, parent=0, order=0):
        return self.ui(name, parent, (0, 0), (0, 0), (1080, 1920), (540, 960), components=[
            self.comp("Canvas", {"renderMode": 0, "sortingOrder": order}),
            self.comp("CanvasScaler", {"uiScaleMode": 1, "referenceResolution": [1080, 1920],
                                       "screenMatchMode": 0, "matchWidthOrHeight": 0.5}),
            self.comp("GraphicRaycaster")])

    def stretch(self, name, parent, components=(), active=True):
        return self.ui(name, parent, (0, 0), (1, 1), (0, 0), (0, 0), components=components, active=active)

    def text(self, name, parent, text, size=(600, 80), pos=(0, 0), font=40, color=(1, 1, 1, 1), style=None,
             anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
        fields = {"text": text, "fontSize": font, "alignment": 4, "color": list(color), "raycastTarget": False}
        fields.update(style or {})
        t = self.comp("Text", fields)
        oid, _ = self.ui(name, parent, anchor, anchor, size=size, pos=pos, pivot=pivot, components=[t])
        return oid, t["id"]

    def image(self, name, parent, fields, anchor=(0.5, 0.5), size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5),
              active=True):
        fields = dict(fields)
        fields.setdefault("raycastTarget", False)
        return self.ui(name, parent, anchor, anchor, size, pos, pivot, [self.comp("Image", fields)], active)

    def write(self, file_name):
        with open(os.path.join(ROOT, file_name), "w") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


def boot():
    s = Scene()
    # Filled in below, once the objects they point at exist.
    game = s.comp("GameManager")
    scenes = s.comp("SceneController")
    timer = s.comp("TimerSystem")
    pooler = s.comp("ObjectPooler", {"RootPoolName": "Pools"})
    sound = s.comp("SoundManager", {"objectSound": "SoundObject", "SoundButton": "Sound Click",
                                    "hitSfx": ["Sound Hit 1", "Sound Hit 2", "Sound Hit 3"]})
    data = s.comp("DataSystem", {"dataShop": "DataConfigShop", "dataCurrency": "DataCurrencyInfoRewards"})
    boosters = s.comp("BoosterManager")
    hearts = s.comp("HeartController")
    weekly = s.comp("WeeklyLoginRewardsManager")
    battle_pass = s.comp("BattlePassManager")
    root = s.obj("GameManager", components=[game, scenes, timer, pooler, sound, data, boosters, hearts, weekly,
                                           battle_pass])

    canvas, _ = s.canvas("Overlays", root, order=100)

    splash_ui = s.comp("UISplashLoading", {"sizeIcon": 800})
    splash, _ = s.stretch("UISplashLoading", canvas, [s.comp("Image", kit.backdrop()), splash_ui], active=False)
    s.image("Rays", splash, kit.icon("rays"), size=(1000, 1000), pos=(0, 260))
    s.image("Logo", splash, kit.icon("weapon_12"), size=(420, 420), pos=(0, 300))
    s.text("Title", splash, "Blade Merge", size=(900, 140), pos=(0, -20), style=kit.text("title", "gold"))
    bar_bg, _ = s.ui("Bar", splash, size=(816, 56), pos=(0, -500), components=[
        s.comp("Image", kit.sliced("bar_frame", raycast=False))])
    _, bar = s.ui("Fill", bar_bg, (0, 0), (0, 1), (0, -16), (8, 0), pivot=(0, 0.5), components=[
        s.comp("Image", kit.sliced("bar_fill", raycast=False))])
    _, progress = s.text("Progress", splash, "0%", pos=(0, -420), style=kit.text("number"))
    _, loading_text = s.text("Loading", splash, "Loading", pos=(0, -590), style=kit.text("label", "sand", False))
    splash_ui["fields"].update({"LoadingIcon": {"ref": bar}, "txtProgress": {"ref": progress},
                                "txtLoading": {"ref": loading_text}})

    loading_bg = s.comp("Image", {"color": kit.rgba("night")})
    loading_ui = s.comp("UIPopupLoading", {"sizeIconMax": 600, "animDuration": 0.5, "shaderAnimDuration": 0.6})
    loading, _ = s.stretch("UIPopupLoading", canvas, [loading_bg, loading_ui], active=False)
    icon, icon_rect = s.ui("Icon", loading, size=(160, 160), components=[
        s.comp("Image", kit.icon("weapon_9"))])
    lbar_bg, _ = s.ui("Bar", loading, size=(616, 56), pos=(0, -300), components=[
        s.comp("Image", kit.sliced("bar_frame", raycast=False))])
    _, lbar = s.ui("Fill", lbar_bg, (0, 0), (0, 1), (0, -16), (8, 0), pivot=(0, 0.5), components=[
        s.comp("Image", kit.sliced("bar_fill", raycast=False))])
    _, lprogress = s.text("Progress", loading, "Loading 0%", pos=(0, -220), style=kit.text("body"))
    loading_ui["fields"].update({"loadingIcon": {"ref": lbar}, "txtProgress": {"ref": lprogress},
                                 "bgShader": {"ref": loading_bg["id"]}, "iconScale": {"ref": icon_rect}})

    network_ui = s.comp("UIPopupLoadingLoop")
    network, _ = s.stretch("UIPopupLoadingLoop", canvas, [s.comp("Image", {"color": kit.rgba("night", 0.6)}),
                                                           network_ui], active=False)
    wait_panel, _ = s.image("Panel", network, kit.sliced("toast"), size=(640, 120))
    s.text("Wait", wait_panel, "Please wait...", size=(580, 100), style=kit.text("body"))

    toasts = s.comp("ToastManager", {"topStartPosY": 540, "topDesPosY": 500, "timeDestroy": 2})
    toast_root, _ = s.stretch("Toasts", canvas, [toasts])
    toast_elements = []
    for name in ("Toast", "ToastMiddle"):
        element = s.comp("ToastElement")
        bg = s.comp("Image", kit.sliced("toast", raycast=False))
        t, _ = s.ui(name, toast_root, size=(900, 100), components=[bg, element, s.comp("CanvasGroup", {"alpha": 1})],
                    active=False)
        _, label = s.text("Text", t, "", size=(840, 90), style=kit.text("label", display=False))
        element["fields"].update({"imgBackground": {"ref": bg["id"]}, "txtContent": {"ref": label}})
        toast_elements.append(element["id"])
    toasts["fields"].update({"element": {"ref": toast_elements[0]}, "elementMiddle": {"ref": toast_elements[1]}})

    game["fields"].update({
        "uiSplash": {"ref": splash_ui["id"]}, "uiLoading": {"ref": loading_ui["id"]},
        "uiLoadingNetwork": {"ref": network_ui["id"]},
        "dataSystem": {"ref": data["id"]}, "toastManager": {"ref": toasts["id"]}, "timerSystem": {"ref": timer["id"]},
        "levelDatabase": "LevelDatabase", "boosterController": {"ref": boosters["id"]},
        "isActiveUI": True, "soundManager": {"ref": sound["id"]}})

    sdk(s)
    s.write("Boot.json")


def sdk(s):
    fields = {"_isTestNoAds": False}
    manager = s.comp("KestroSDKManager", fields)
    # The services sit under the root, so their creation handlers run before the root's start-up order.
    appsflyer = s.comp("AppsFlyerManager", {"appID": "", "isDebug": False, "getConversionData": True})
    firebase = s.comp("FirebaseManager")
    rules = s.comp("AdRulesController", {"adsConfig": "AdsConfig"})
    consent = s.comp("GoogleMobileAdsConsentController", {"AdsConfig": "AdsConfig"})
    ads = s.comp("AdManager", {"adRulesController": {"ref": rules["id"]}, "consentController": {"ref": consent["id"]}})
    iap = s.comp("IAPController", {"iapConfig": "IapConfig"})
    inventory = s.comp("InventoryManager")
    cache = s.comp("RemoteConfigCacheController", {"rewardDatabase": "RewardDatabase",
                                                   "mergeShopDatabase": "MergeShopDatabase",
                                                   "levelItemMergeRule": "LevelItemMergeRuleDatabase"})
    services = s.obj("SDK Services", components=[appsflyer, firebase, rules, ads, consent, iap, inventory, cache])
    root = s.obj("KestroSDK", components=[manager])
    for o in s.objects:
        if o["id"] == services:
            o["parent"] = root
    ad_providers(s, services)
    ads_native_doc.add_providers(s, services)
    fields.update({"_appFlyerManager": {"ref": appsflyer["id"]}, "_firebaseManager": {"ref": firebase["id"]},
                   "_adsManager": {"ref": ads["id"]}, "_iapManager": {"ref": iap["id"]},
                   "_inventory": {"ref": inventory["id"]}, "remoteConfigCacheController": {"ref": cache["id"]}})


def ad_providers(s, parent):
    """The ad facade's providers, on child objects of its own object."""
    max_manager = s.comp("MaxManager", {"adsConfig": "AdsConfig", "mRecAdUnitId": ""})
    s.obj("AppLovin_MAX", parent, [max_manager, s.comp("MaxProvider")])
    admob = s.comp("AdmobManager", {"aoaId": "stand-in-app-open", "bannerId": "stand-in-banner"})
    s.obj("Admob", parent, [admob, s.comp("AdmobProvider", {"mediation": {"ref": admob["id"]}})])
    s.obj("Pangle", parent, [s.comp("PangleProvider", {"adsConfig": "AdsConfig", "pangleAppId": "stand-in-app",
                                                       "pangleInterId": "stand-in-interstitial",
                                                       "pangleRewardId": "stand-in-rewarded"})])


def gameplay():
    s = Scene()
    ui_manager = s.comp("UIGamePlayManager")
    manager = s.comp("GamePlayManager", {"uIGamePlayManager": {"ref": ui_manager["id"]}})
    s.obj("GamePlayManager", components=[manager])
    s.obj("Main Camera", components=[s.comp("Camera", {"fieldOfView": 60})], position=(0, 1.6, 0), tag="MainCamera")
    canvas, _ = s.canvas("Canvas")
    for o in s.objects:
        if o["id"] == canvas:
            o["components"].append(ui_manager)
    screen_group = s.comp("CanvasGroup", {"alpha": 1, "interactable": True, "blocksRaycasts": True})
    screens, screens_rect = s.stretch("Screens", canvas, [screen_group])
    top = s.comp("UITopInGame")
    bottom = s.comp("UIBotInGame")
    hud, _ = s.stretch("InGame", screens, [top, bottom], active=False)
    setting_button = s.comp("Button", {"interactable": True})
    setting, _ = s.ui("ButtonSetting", hud, (1, kit.TOP), (1, kit.TOP), (120, 120), (-30, -10), pivot=(1, 1),
                      components=[s.comp("Image", kit.sliced("button_secondary")), setting_button])
    s.image("Icon", setting, kit.icon("gear"), size=(76, 76), pos=(0, 4))
    _, level_text = s.text("Level", hud, "Level 1", size=(440, 80), pos=(0, -150), anchor=(0.5, kit.TOP),
                           pivot=(0.5, 1), style=kit.text("heading"))
    hard, _ = s.ui("IconHard", hud, (0.5, kit.TOP), (0.5, kit.TOP), (200, 56), (0, -236), pivot=(0.5, 1),
                   components=[s.comp("Image", kit.sliced("tag", kit.rgba("red")))], active=False)
    s.text("Text", hard, "HARD", size=(180, 50), style=kit.text("small"))
    cheat, _ = s.ui("ButtonCheat", screens, (0, 0), (0, 0), (100, 100), (30, 360), pivot=(0, 0), components=[
        s.comp("Image", kit.sliced("button_disabled")), s.comp("Button", {"interactable": True})], active=False)
    s.text("Text", cheat, "DEV", size=(90, 60), style=kit.text("small", "ink"))
    top["fields"].update({"btnSetting": {"ref": setting_button["id"]}, "iconHard": {"ref": hard},
                          "txtLevel": {"ref": level_text}, "btnCheat": {"ref": cheat}})
    booster_buttons = []
    for i, (kind, item) in enumerate((("ButtonBooster1", 2), ("ButtonBooster2", 3), ("ButtonBooster3", 4))):
        button = s.comp("Button", {"interactable": True})
        booster = s.comp(kind, {"eBooster": item})
        # Above the banner ad's strip at the bottom.
        b, _ = s.ui(f"Booster{i + 1}", hud, (0.5, 0), (0.5, 0), (180, 180), (-220 + 220 * i, 320), components=[
            s.comp("Image", kit.sliced("button_booster")), button, booster])
        icon, _ = s.ui("Icon", b, size=(116, 116), pos=(0, 6), components=[
            s.comp("Image", kit.icon("booster_%d" % (i + 1)))])
        quantity, _ = s.ui("Quantity", b, (1, 1), (1, 1), (70, 70), (14, 14), pivot=(1, 1), components=[
            s.comp("Image", kit.sliced("badge", raycast=False))])
        _, count = s.text("Text", quantity, "0", size=(60, 60), style=kit.text("label", size=34))
        add, _ = s.ui("Add", b, (1, 1), (1, 1), (70, 70), (14, 14), pivot=(1, 1), components=[
            s.comp("Image", kit.icon("badge_add"))], active=False)
        lock, _ = s.ui("Lock", b, (0, 0), (1, 1), (0, 0), (0, 0), components=[
            s.comp("Image", kit.sliced("button_disabled", raycast=False))], active=False)
        s.image("Icon", lock, kit.icon("lock"), size=(100, 100), pos=(0, 6))
        booster["fields"].update({"ObjIcon": {"ref": icon}, "ObjQuantity": {"ref": quantity}, "ObjAdd": {"ref": add},
                                  "ObjLock": {"ref": lock}, "boosterButton": {"ref": button["id"]},
                                  "TxtQuantity": {"ref": count}})
        booster_buttons.append({"ref": booster["id"]})
    bottom["fields"]["lstButtonBooster"] = booster_buttons
    noti_group = s.comp("CanvasGroup", {"alpha": 0, "interactable": False, "blocksRaycasts": False})
    noti, _ = s.ui("Noti", screens, size=(900, 100), pos=(0, 300), components=[
        s.comp("Image", kit.sliced("notice", raycast=False)), noti_group])
    _, noti_text = s.text("Text", noti, "", size=(840, 80), style=kit.text("label", display=False))
    hurt = make_combat.hurt_overlay_objects(s)
    lobby_panel(s, screens, hud, hurt)
    top_bar(s, screens)
    dialog, dialog_rect = s.stretch("Dialogs", canvas)
    new_item = make_merge.new_item_popup(s, dialog)
    import make_bosses
    boss_choice, boss_notice = make_bosses.gameplay_pieces(s, hud, dialog)
    ui_manager["fields"].update({"canvasScene": {"ref": screens_rect}, "canvasDialog": {"ref": dialog_rect},
                                 "objCheat": {"ref": cheat}, "canvasGroups": [{"ref": screen_group["id"]}],
                                 "notiTxt": {"ref": noti_text}, "notiGroup": {"ref": noti_group["id"]},
                                 "settingBtn": {"ref": setting_button["id"]}, "ingame": {"ref": hud},
                                 "newItemMergeUI": {"ref": new_item["id"]},
                                 "choseWeaponBoss": {"ref": boss_choice}, "defeatedBossNoti": {"ref": boss_notice}})
    s.obj("EventSystem", components=[s.comp("EventSystem")])
    import make_devtools
    make_devtools.gameplay_tools(s, cheat, top)
    s.write("GamePlay.json")


def top_bar(s, parent):
    """The lobby's top bar under the notch margin: the coin counter with its plus, the hearts with their
    countdown."""
    bar, _ = s.ui("TopBar", parent, (0, kit.TOP), (1, kit.TOP), (0, 120), (0, 0), pivot=(0.5, 1))
    coin = s.comp("CoinHolder", {"typeCurrency": 0})
    coin_pill, _ = s.ui("CoinHolder", bar, (0, 0.5), (0, 0.5), (300, 84), (90, 0), pivot=(0, 0.5), components=[
        s.comp("Image", kit.sliced("pill", raycast=False)), coin])
    s.image("Icon", coin_pill, kit.icon("coin"), anchor=(0, 0.5), size=(110, 110))
    _, coin_text = s.text("Quantity", coin_pill, "0", size=(160, 70), pos=(66, 0), anchor=(0, 0.5), pivot=(0, 0.5),
                          style=kit.text("number", "white", alignment=kit.MIDDLE_LEFT, size=44))
    plus_button = s.comp("Button", {"interactable": True})
    s.ui("Add", coin_pill, (1, 0.5), (1, 0.5), (70, 70), (10, 0), pivot=(1, 0.5), components=[
        s.comp("Image", kit.icon("badge_add", raycast=True)), plus_button,
        s.comp("ClickBinding", {"target": {"ref": coin["id"]}, "method": "ClickToAdd"})])
    coin["fields"]["txtQuantityCoin"] = {"ref": coin_text}

    hearts = s.comp("ButtonHeartHandle")
    heart_button = s.comp("Button", {"interactable": True})
    heart_pill, _ = s.ui("Hearts", bar, (0, 0.5), (0, 0.5), (300, 84), (500, 0), pivot=(0, 0.5), components=[
        s.comp("Image", kit.sliced("pill")), heart_button, hearts])
    stock, _ = s.image("IconHeart", heart_pill, kit.icon("heart"), anchor=(0, 0.5), size=(116, 116))
    infinite, _ = s.image("IconHeartInfinite", heart_pill, kit.icon("heart_infinite"), anchor=(0, 0.5),
                          size=(116, 116), active=False)
    _, heart_count = s.text("Quantity", stock, "5", size=(80, 70), pos=(0, 2), style=kit.text("label", size=40))
    _, countdown = s.text("CountDown", heart_pill, "Full", size=(216, 70), pos=(68, 0), anchor=(0, 0.5),
                          pivot=(0, 0.5), style=kit.text("label", "white", alignment=kit.MIDDLE_LEFT))
    hearts["fields"].update({"txtQuantityHeart": {"ref": heart_count}, "txtCountDown": {"ref": countdown},
                             "iconHeartStock": {"ref": stock}, "iconHearInfinity": {"ref": infinite},
                             "heartButton": {"ref": heart_button["id"]}})


def lobby_panel(s, screens, hud, hurt):
    """The lobby's overlay: title, level row, play and settings buttons, and the first-tap hint."""
    home = s.comp("Game::HomeUI")
    panel, _ = s.stretch("HomeUI", screens, [home])
    _, title = s.text("Level", panel, "Level 1", size=(600, 100), pos=(0, -150), anchor=(0.5, kit.TOP),
                      pivot=(0.5, 1), style=kit.text("heading"))
    slots = []
    row = s.comp("LevelProgressBar", {"levelsPerGroup": 5})
    bar, _ = s.ui("LevelProgressBar", panel, (0.5, kit.TOP), (0.5, kit.TOP), (900, 140), (0, -270), pivot=(0.5, 1),
                  components=[row])
    for i in range(5):
        background = s.comp("Image", kit.icon("slot_locked"))
        slot = s.comp("LevelSlot", {"completedSprite": kit.sprite("slot_complete"),
                                    "currentSprite": kit.sprite("slot_current"),
                                    "lockedSprite": kit.sprite("slot_locked")})
        o, _ = s.ui("Slot%d" % (i + 1), bar, size=(140, 140), pos=(-360 + 180 * i, 0), components=[background, slot])
        _, number = s.text("Text", o, str(i + 1), size=(100, 80), pos=(0, 4), style=kit.text("number", size=48))
        slot["fields"].update({"backgroundImage": {"ref": background["id"]}, "levelText": {"ref": number}})
        slots.append({"ref": slot["id"]})
    row["fields"]["slots"] = slots
    play = s.comp("Button", {"interactable": True})
    play_button, _ = s.ui("ButtonPlay", panel, (0.5, 0), (0.5, 0), (480, 160), (0, 1310), components=[
        s.comp("Image", kit.sliced("button_primary")), play])
    s.text("Text", play_button, "PLAY", size=(420, 110), pos=(0, 6), style=kit.text("heading"))
    setting = s.comp("Button", {"interactable": True})
    setting_button, _ = s.ui("ButtonSetting", panel, (1, kit.TOP), (1, kit.TOP), (120, 120), (-30, -10),
                             pivot=(1, 1), components=[s.comp("Image", kit.sliced("button_secondary")), setting])
    s.image("Icon", setting_button, kit.icon("gear"), size=(76, 76), pos=(0, 4))
    hint_group = s.comp("CanvasGroup", {"alpha": 0, "interactable": False, "blocksRaycasts": False})
    hint, _ = s.ui("Tutorial", panel, size=(900, 120), pos=(0, -150), components=[
        s.comp("Image", kit.sliced("toast", raycast=False)), hint_group])
    s.text("Text", hint, "Tap to start, then swipe to fight", size=(840, 100), style=kit.text("label"))
    home["fields"].update({"settingBtn": {"ref": setting["id"]}, "playBtn": {"ref": play["id"]},
                           "levelTxt": {"ref": title}, "tutorialCanvas": {"ref": hint_group["id"]},
                           "levelProgressBar": {"ref": row["id"]}, "ingame": {"ref": hud},
                           "hurtUI": {"ref": hurt}})


def merge_weapon():
    s = Scene()
    root = s.obj("Merge Weapon", components=[s.comp("MergeWeaponManager"), s.comp("Merge3D::ObjectPooler")])
    make_merge.board(s, root)
    s.write("Merge Weapon.json")


if __name__ == "__main__":
    boot()
    gameplay()
    merge_weapon()
