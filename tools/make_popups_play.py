#!/usr/bin/env python3
"""Writes the popups that end a level, content/templates/ui/: the win popup (the reward, the multiplier
bar with its needle and zones, the coin fly and the celebration), the lose popup, the revive offer and
the give-up confirmation; and puts their catalogue entries in content/catalog.json.

Layouts are in canvas units at the 1080x1920 reference, from the screen's centre. Run from anywhere:

    python3 tools/make_popups_play.py
"""
import json
import os

import make_shop_ui
import ui_kit as kit
import content_doc

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
UI = os.path.join(ROOT, "templates", "ui")
UI_LAYER = 5

WHITE = [1, 1, 1, 1]
INK = kit.rgba("ink")
TITLE = kit.rgba("red_dark")
DIM = kit.rgba("night", 0.8)

# The multiplier bar's zones, left to right: (name, multiplier, width, colour).
ZONES = [("Vung_x2_Left", 2, 200, "blue"), ("Vung_x3_Left", 3, 160, "purple"), ("Vung_x5", 5, 120, "gold"),
         ("Vung_x3_Right", 3, 160, "purple"), ("Vung_x2_Right", 2, 200, "blue")]
BAR_WIDTH = sum(z[2] for z in ZONES)


class Doc(make_shop_ui.Doc):
    def fields(self, cid):
        for o in self.objects:
            for c in o["components"]:
                if c["id"] == cid:
                    return c["fields"]
        raise KeyError(cid)


def ref(i):
    return {"ref": i}


def stretch():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0],
            "anchoredPosition": [0, 0]}


def at(x, y, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot), "sizeDelta": [w, h],
            "anchoredPosition": [x, y]}


def text(value, role, color="white", display=True, size=None):
    fields = kit.text(role, color, display, size=size)
    fields["text"] = value
    return ("Text", fields)


def image(look, raycast=False):
    fields = dict(look) if isinstance(look, dict) else {"color": look}
    fields["raycastTarget"] = raycast
    return ("Image", fields)


def root(doc, key, popup_type, extra=()):
    """The popup's root: a dim layer over the whole screen that takes every touch, and its component."""
    oid, rid, ids = doc.obj(key, 0, stretch(), [image(DIM, True), (popup_type, {"KeepInScene": False,
                                                                                "IsScreen": False,
                                                                                "ButtonClose": None})]
                            + list(extra))
    return oid, ids


def button(doc, name, parent, rect, look, label, target=None, method=None, role="heading", icon=None):
    """A kit button with its label (and icon); a click calls `method` on `target` when given."""
    comps = [image(kit.sliced(look), True), ("Button", {"interactable": True}), ("SoundButton", {})]
    if target is not None:
        comps.append(("ClickBinding", {"target": ref(target), "method": method}))
    oid, rid, ids = doc.obj(name, parent, rect, comps)
    doc.fields(ids["Button"])["targetGraphic"] = ref(ids["Image"])
    w = rect["sizeDelta"][0]
    label_x = 0
    if icon:
        doc.obj("Icon", oid, at(-w / 2 + 70, 4, 96, 96), [image(kit.icon(icon))])
        label_x = 50
    if label is None:
        return oid, rid, ids, None
    _, _, tids = doc.obj("Text", oid, at(label_x, 6, w - (200 if icon else 60), 110), [text(label, role)])
    return oid, rid, ids, tids["Text"]


def coin_holder(doc, parent):
    """The gold counter at the top left, over the lobby's own (tools/make_scenes.py, top_bar)."""
    oid, rid, ids = doc.obj("CoinHolder", parent, at(90, -60, 300, 84, (0, kit.TOP), (0, 0.5)),
                            [image(kit.sliced("pill")), ("CoinHolder", {"typeCurrency": 0})])
    icon, icon_rid, _ = doc.obj("Icon", oid, at(0, 0, 110, 110, (0, 0.5)), [image(kit.icon("coin"))])
    _, _, tids = doc.obj("Quantity", oid, at(66, 0, 160, 70, (0, 0.5), (0, 0.5)),
                         [("Text", dict(kit.text("number", alignment=kit.MIDDLE_LEFT, size=44), text="0"))])
    doc.fields(ids["CoinHolder"])["txtQuantityCoin"] = ref(tids["Text"])
    return oid, rid, ids["CoinHolder"], icon_rid


def skeleton(doc, name, parent, rect, sprite_idle, sprite_action, pulse_action):
    """A celebration graphic: a gentle breath while idle, a bigger pop while acting."""
    fields = {"sprite": kit.sprite(sprite_idle), "preserveAspect": True, "color": WHITE, "raycastTarget": False,
              "animations": [
                  {"name": "idle", "duration": 1.2, "frames": [kit.sprite(sprite_idle)], "pulse": 0.06},
                  {"name": "action", "duration": 0.9,
                   "frames": [kit.sprite(sprite_action), kit.sprite(sprite_idle), kit.sprite(sprite_action)],
                   "pulse": pulse_action}],
              "startingAnimation": "idle", "startingLoop": True}
    _, _, ids = doc.obj(name, parent, rect, [("SkeletonGraphic", fields)])
    return ids["SkeletonGraphic"]


def win():
    doc = Doc()
    popup, ids = root(doc, "UI Popup Win", "UIPopupWin", [("VictoryPopup", {})])
    win_cid, victory_cid = ids["UIPopupWin"], ids["VictoryPopup"]

    # Behind everything else: rays and the fireworks, then the celebration graphics.
    fx, _, fx_ids = doc.obj("Celebration", popup, stretch(), [("FxWinController", {})])
    fireworks = []
    # The last two flank the next button, from the bottom edge as it is.
    for i, (x, y, s, bottom) in enumerate([(-150, 730, 110, 0), (330, 740, 150, 0), (-440, 420, 90, 0),
                                           (440, 400, 110, 0), (-270, 330, 100, 1), (270, 330, 130, 1)]):
        rect = at(x, y, s, s, anchor=(0.5, 0)) if bottom else at(x, y, s, s)
        f, _, _ = doc.obj("Firework%d" % (i + 1), fx, rect, [image(kit.icon("star"))], active=False)
        fireworks.append(ref(f))
    doc.obj("Rays", fx, at(0, 560, 1100, 1100), [image(kit.icon("rays", kit.rgba("gold", 0.55)))])
    graphics = [skeleton(doc, "StarLeft", fx, at(-380, 560, 150, 150), "star", "coin", 0.35),
                skeleton(doc, "StarRight", fx, at(380, 560, 150, 150), "star", "coin", 0.35)]
    _, bar_rid, holder_cid, holder_icon = coin_holder(doc, popup)

    title, title_rid, _ = doc.obj("Title", popup, at(0, 560, 820, 190), [image(kit.sliced("ribbon"))])
    doc.obj("Text", title, at(0, 14, 700, 130), [text("VICTORY!", "title")])

    panel, _, _ = doc.obj("Panel", popup, at(0, -30, 920, 820), [image(kit.sliced("panel"))])
    doc.obj("Label", panel, at(0, 320, 800, 70), [text("REWARD", "heading", "red_dark")])
    group, group_rid, _ = doc.obj("Reward", panel, at(0, 200, 600, 150))
    coin, coin_rid, _ = doc.obj("Coin", group, at(-140, 0, 140, 140), [image(kit.icon("coin"))])
    _, _, price_ids = doc.obj("Price", group, at(90, 0, 340, 120, pivot=(0.5, 0.5)),
                              [text("+0", "title", "gold_dark", size=88)])

    # The multiplier bar: the zones side by side, the needle over them.
    bar, mbar_rid, mbar_ids = doc.obj("MultiplierBar", panel, at(0, 20, BAR_WIDTH, 120),
                                      [image(kit.sliced("bar_frame")), ("RewardSystemEndGame", {})])
    x = -BAR_WIDTH / 2
    for name, multi, w, colour in ZONES:
        zone, _, _ = doc.obj(name, bar, at(x + w / 2, 0, w - 8, 96),
                             [image(kit.sliced("button_disabled", kit.rgba(colour)), True)])
        doc.obj("Text", zone, at(0, 2, w, 80), [text("x%d" % multi, "number", size=48)])
        x += w
    needle, needle_rid, _ = doc.obj("Needle", bar, at(0, 10, 44, 170), [image(kit.sliced("tag", INK))])
    doc.obj("Tip", needle, at(0, -70, 70, 70), [image(kit.icon("star"))])

    x2, x2_rid, x2_ids, reward_text = button(doc, "ButtonX2", panel, at(0, -190, 560, 170), "button_gold", "+0",
                                             icon="video_ad", role="title")
    doc.fields(reward_text)["fontSize"] = 72
    # From the bottom edge, above the banner ad's strip at every aspect.
    next_btn, next_rid, next_ids, _ = button(doc, "ButtonNext", popup, at(0, 330, 380, 120, anchor=(0.5, 0)),
                                             "button_secondary", "NEXT", role="heading")
    next_obj = next(o for o in doc.objects if o["id"] == next_btn)
    cg = doc.cid()
    next_obj["components"].append({"type": "CanvasGroup", "id": cg,
                                   "fields": {"alpha": 1, "interactable": True, "blocksRaycasts": True}})

    # The coin fly, drawn over everything: its coin is a switched-off template.
    coins, _, coins_ids = doc.obj("CoinFly", popup, stretch(), [("CoinCollector", {})])
    coin_prefab, _, _ = doc.obj("Coin", coins, at(0, 0, 90, 90), [image(kit.icon("coin"))], active=False)
    doc.fields(coins_ids["CoinCollector"]).update({"coinPrefab": ref(coin_prefab), "targetUI": ref(holder_icon),
                                                   "coinAmount": 10, "sounds": ["Sound Coin"]})

    # Two more beside the reward, over the panel.
    graphics += [skeleton(doc, "CoinLeft", panel, at(-330, 200, 110, 110), "coin", "star", 0.25),
                 skeleton(doc, "CoinRight", panel, at(330, 200, 110, 110), "coin", "star", 0.25)]
    doc.fields(fx_ids["FxWinController"]).update({
        "skelGraphic": ref(graphics[0]), "skelGraphic2": ref(graphics[1]), "skelGraphic3": ref(graphics[2]),
        "skelGraphic4": ref(graphics[3]), "animIdle": "idle", "animAction": "action", "TimeDelayFirework": 0.6,
        "lstFireWork": fireworks, "objectIcon": None, "objectLeft": None, "objectRight": None,
        "playOnEnable": True})

    doc.fields(mbar_ids["RewardSystemEndGame"]).update({
        "indicator": ref(needle_rid), "progressBar": ref(mbar_rid), "rewardText": ref(reward_text),
        "coinIcon": ref(coin), "moveDuration": 1.5})
    doc.fields(victory_cid).update({
        "victoryText": ref(title_rid), "mainRewardGroup": ref(group_rid), "multiplierBar": ref(mbar_rid),
        "claimButton": ref(x2_rid), "nextButton": ref(next_rid), "topCurrencyBar": ref(bar_rid),
        "nextBtnCG": ref(cg)})
    doc.fields(win_cid).update({
        "txtPrice": ref(price_ids["Text"]), "rewardSystemEndGame": ref(mbar_ids["RewardSystemEndGame"]),
        "coinCollector": ref(coins_ids["CoinCollector"]), "start": ref(coin_rid), "start2": ref(x2_rid),
        "winSound": "Sound Win", "btnNext": ref(next_ids["Button"]), "btnNextX2": ref(x2_ids["Button"]),
        "rewardDatabase": "RewardDatabase"})
    return doc


def lose():
    doc = Doc()
    popup, ids = root(doc, "UI Popup Lose", "UIPopupLose")
    cid = ids["UIPopupLose"]
    content, _, content_ids = doc.obj("Content", popup, stretch(), [("CanvasGroup", {"alpha": 1})])
    title, _, _ = doc.obj("Title", content, at(0, 520, 820, 190), [image(kit.sliced("ribbon", kit.rgba("grey")))])
    doc.obj("Text", title, at(0, 14, 700, 130), [text("DEFEATED", "title")])
    panel, _, _ = doc.obj("Panel", content, at(0, -20, 860, 640), [image(kit.sliced("panel"))])
    doc.obj("Heart", panel, at(0, 150, 220, 220), [image(kit.icon("heart", kit.rgba("grey")))])
    doc.obj("Message", panel, at(0, -30, 760, 110),
            [text("The level waits for you in the lobby.", "body", "ink", display=False)])
    button(doc, "ButtonRetry", panel, at(0, -200, 520, 150), "button_primary", "RETRY", cid, "ClickRetry")
    button(doc, "ButtonHome", content, at(0, -480, 440, 120), "button_secondary", "HOME", cid, "ClickBackHome",
           icon="home")
    doc.fields(cid).update({"canvasGroup": ref(content_ids["CanvasGroup"]), "loseSound": "Sound Lose"})
    return doc


def revive():
    doc = Doc()
    popup, ids = root(doc, "UI Popup Revive", "UIPopupRevive")
    cid = ids["UIPopupRevive"]
    _, _, holder_cid, _ = coin_holder(doc, popup)
    panel, _, _ = doc.obj("Panel", popup, at(0, 0, 900, 1000), [image(kit.sliced("panel"))])
    head, _, _ = doc.obj("Header", panel, at(0, 410, 700, 150), [image(kit.sliced("ribbon"))])
    _, _, title = doc.obj("Title", head, at(0, 12, 600, 110), [text("LEVEL 1", "heading")])
    out_time, _, _ = doc.obj("OutOfTime", panel, at(0, 200, 300, 220), active=False)
    doc.obj("Icon", out_time, at(-40, 0, 200, 200), [image(kit.icon("star"))])
    _, _, time_text = doc.obj("Time", out_time, at(110, -60, 200, 90), [text("+30s", "number", "blue_dark")])
    out_shield, _, _ = doc.obj("OutOfShield", panel, at(0, 200, 300, 220), active=False)
    doc.obj("Icon", out_shield, at(0, 0, 200, 200), [image(kit.icon("heart"))])
    shield_icons = []
    for i, x in enumerate((-300, 300)):
        o, _, _ = doc.obj("IconShield%d" % (i + 1), panel, at(x, 200, 110, 110), [image(kit.icon("heart"))],
                          active=False)
        shield_icons.append(ref(o))
    _, _, desc = doc.obj("Desc", panel, at(0, 20, 780, 140),
                         [text("Keep going and finish this level", "body", "ink", display=False)])
    coin_btn, _, _, _ = button(doc, "ButtonReviveCoin", panel, at(0, -170, 560, 150), "button_primary", None, cid,
                               "ClickReviveByCoin")
    doc.obj("Coin", coin_btn, at(-150, 4, 100, 100), [image(kit.icon("coin"))])
    _, _, price = doc.obj("Price", coin_btn, at(50, 6, 300, 110), [text("800", "number", size=64)])
    ads_btn, _, _, _ = button(doc, "ButtonReviveAds", panel, at(0, -360, 560, 150), "button_gold", "FREE", cid,
                              "ClickReviveByAds", icon="video_ad")
    _, _, close_ids, _ = button(doc, "ButtonClose", panel, at(420, 470, 110, 110), "button_close", None)
    doc.fields(cid).update({
        "ButtonClose": ref(close_ids["Button"]), "coinHolder": ref(holder_cid), "txtTitleLevel": ref(title["Text"]),
        "txtDescRevive": ref(desc["Text"]), "txtReviveTime": ref(time_text["Text"]), "txtPriceRevive": ref(price["Text"]),
        "btnReviveCoin": ref(coin_btn), "btnReviveAds": ref(ads_btn), "objOutOfTime": ref(out_time),
        "objOutOfShield": ref(out_shield), "objIconOutOfShield": shield_icons})
    return doc


def give_up():
    doc = Doc()
    popup, ids = root(doc, "UI Popup Give Up", "UIPopupGiveUp")
    cid = ids["UIPopupGiveUp"]
    panel, _, _ = doc.obj("Panel", popup, at(0, 0, 860, 640), [image(kit.sliced("panel"))])
    doc.obj("Title", panel, at(0, 230, 760, 100), [text("GIVE UP?", "heading", "red_dark")])
    doc.obj("Message", panel, at(0, 60, 760, 160),
            [text("The progress of this level will be lost.", "body", "ink", display=False)])
    retry, _, _, _ = button(doc, "ButtonRetry", panel, at(0, -160, 500, 150), "button_primary", "RETRY", cid,
                            "ClickRetryLevel")
    home, _, _, _ = button(doc, "ButtonBackHome", panel, at(0, -160, 500, 150), "button_primary", "HOME", cid,
                           "ClickBackHome", icon="home")
    _, _, close_ids, _ = button(doc, "ButtonClose", panel, at(380, 280, 110, 110), "button_close", None)
    doc.fields(cid).update({"ButtonClose": ref(close_ids["Button"]), "btnRetry": ref(retry),
                            "btnBackHome": ref(home)})
    return doc


POPUPS = [("UI Popup Win", "UIPopupWin.json", win), ("UI Popup Lose", "UIPopupLose.json", lose),
          ("UI Popup Revive", "UIPopupRevive.json", revive), ("UI Popup Give Up", "UIPopupGiveUp.json", give_up)]


def write(doc, file_name):
    lines = ['{', '  "objects": [']
    for i, o in enumerate(doc.objects):
        sep = "," if i + 1 < len(doc.objects) else ""
        lines.append("    " + json.dumps(o, ensure_ascii=False) + sep)
    lines += ['  ]', '}']
    with open(os.path.join(UI, file_name), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for key, file_name, build in POPUPS:
        write(build(), file_name)
    content_doc.update_catalog({key: {"kind": "template", "path": "templates/ui/" + file_name}
                                for key, file_name, _ in POPUPS})
