#!/usr/bin/env python3
"""Writes the developer tools' content: the cheat popup template (content/templates/ui/UIPopupCheat.json)
and, through tools/make_scenes.py, the tools placed in the gameplay scene: the hidden quick panel with
its switch in the top-right corner, and the developer login that a 5-second hold on the top-left
corner reveals. Both corners sit in the notch margin and draw nothing.

Run from the repository root: python3 tools/make_devtools.py. The template is checked in; run this again
after changing it (and tools/make_scenes.py for the scene's part).
"""
import json
import os

import ui_kit as kit
from make_scenes import Scene

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates", "ui",
                   "UIPopupCheat.json")
DIM = kit.rgba("night", 0.75)
CLEAR = [1, 1, 1, 0]
INTEGER, PASSWORD = 2, 7
DEV_ORDER = 50  # above the game's screens and popups, below the loading overlays


def bound_button(s, name, parent, label, pos, size, target, method, sprite="button_secondary", color="white"):
    """A kit button whose click calls `method` on the component `target`; answers its object id and the
    id of its label's text."""
    button = s.comp("Button", {"interactable": True})
    oid, _ = s.ui(name, parent, size=size, pos=pos, components=[
        s.comp("Image", kit.sliced(sprite)), button,
        s.comp("ClickBinding", {"target": {"ref": target["id"]}, "method": method})])
    _, text = s.text("Text", oid, label, size=(size[0] - 30, size[1] - 20), pos=(0, 4),
                     style=kit.text("label", color))
    return oid, text


def plain_button(s, name, parent, label, pos, size, sprite="button_secondary"):
    """A kit button bound in code; answers the Button's id and its label's text id."""
    button = s.comp("Button", {"interactable": True})
    oid, _ = s.ui(name, parent, size=size, pos=pos, components=[s.comp("Image", kit.sliced(sprite)), button])
    _, text = s.text("Text", oid, label, size=(size[0] - 30, size[1] - 20), pos=(0, 4), style=kit.text("label"))
    return button["id"], text


def input_field(s, name, parent, pos, size, hint, content_type=0, limit=0):
    field = s.comp("InputField", {"interactable": True, "contentType": content_type, "characterLimit": limit})
    oid, _ = s.ui(name, parent, size=size, pos=pos, components=[
        s.comp("Image", kit.sliced("panel_inner", raycast=True)), field])
    inner = (size[0] - 40, size[1] - 20)
    _, hint_text = s.text("Placeholder", oid, hint, size=inner,
                          style=kit.text("body", "grey_dark", display=False, alignment=kit.MIDDLE_LEFT))
    _, value = s.text("Text", oid, "", size=inner,
                      style=kit.text("body", "ink", display=False, alignment=kit.MIDDLE_LEFT))
    field["fields"].update({"textComponent": {"ref": value}, "placeholder": {"ref": hint_text}})
    return field


def panel(s, parent, name, size, title):
    p, _ = s.image(name, parent, kit.sliced("panel", raycast=True), size=size)
    s.text("Title", p, title, size=(size[0] - 200, 100), pos=(0, -40), anchor=(0.5, 1), pivot=(0.5, 1),
           style=kit.text("heading", "red_dark"))
    return p


def cheat_popup():
    s = Scene()
    popup = s.comp("UIPopupCheat", {"KeepInScene": False, "IsScreen": True})
    # Its own group, so it shows while the game's screens, its parent among them, are switched off.
    group = s.comp("CanvasGroup", {"alpha": 1, "interactable": True, "blocksRaycasts": True,
                                   "ignoreParentGroups": True})
    root, _ = s.stretch("UI Popup Cheat", 0, [s.comp("Image", {"color": DIM}), group, popup])
    body = panel(s, root, "Panel", (960, 1480), "DEVELOPER")
    close = s.comp("Button", {"interactable": True})
    s.ui("ButtonClose", body, (1, 1), (1, 1), (110, 110), (-24, -24), pivot=(1, 1), components=[
        s.comp("Image", kit.icon("button_close", raycast=True)), close])

    level = input_field(s, "InputLevel", body, (-215, 480), (430, 120), "Level", INTEGER, 6)
    bound_button(s, "ButtonPlayLevel", body, "PLAY LEVEL", (215, 480), (430, 120), popup, "CheatPlayLevel",
                 "button_primary")
    rows = [
        (("ButtonWinLevel", "WIN LEVEL", "CheatWinLevel", "button_primary"),
         ("ButtonBoosters", "BOOSTERS x10", "CheatBooster", "button_secondary")),
        (("ButtonAddCoin", "+5000 COINS", "AddCoin", "button_gold"),
         ("ButtonWipe", "WIPE ALL", "UseForNoneCurrency", "button_secondary")),
        (("ButtonNoAds", "NO ADS", "HackNoAds", "button_secondary"),
         ("ButtonGetAds", "GET ADS", "HackGetAds", "button_secondary")),
        (("ButtonTesterOff", "TESTER OFF", "OffTester", "button_secondary"),
         ("ButtonRate", "RESET RATING", "HackRate", "button_secondary")),
        (("ButtonMediation", "AD DEBUGGER", "ShowDebugMax", "button_secondary"),
         ("ButtonActiveUI", "UI OFF", "ActiveUI", "button_secondary")),
    ]
    active_ui = None
    for r, row in enumerate(rows):
        for c, (name, label, method, sprite) in enumerate(row):
            color = "ink" if sprite == "button_gold" else "white"
            _, text = bound_button(s, name, body, label, (-215 + 430 * c, 320 - 160 * r), (410, 130), popup,
                                   method, sprite, color)
            if method == "ActiveUI":
                active_ui = text
    bound_button(s, "ButtonToolScene", body, "AD & STORE TOOL", (0, -500), (840, 130), popup, "LoadToolScene",
                 "button_disabled", "ink")
    s.text("Hint", body, "PLAY LEVEL also turns tester mode on", size=(860, 60), pos=(0, 40),
           anchor=(0.5, 0), pivot=(0.5, 0), style=kit.text("small", "grey_dark", display=False))
    popup["fields"].update({"ButtonClose": {"ref": close["id"]}, "inputLevel": {"ref": level["id"]},
                            "txtActiveUI": {"ref": active_ui}})
    write(s.objects)


def write(objects):
    lines = ['{', '  "objects": [']
    for i, o in enumerate(objects):
        sep = "," if i + 1 < len(objects) else ""
        lines.append("    " + json.dumps(o, ensure_ascii=False) + sep)
    lines += ['  ]', '}']
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def quick_panel(s, canvas):
    hack = s.comp("HackUI", {"isCamera": False, "isApkTest": False})
    root, _ = s.stretch("HackUI", canvas, [hack])
    content, _ = s.stretch("Content", root, [s.comp("Image", {"color": DIM})], active=False)
    body = panel(s, content, "Panel", (900, 1160), "QUICK PANEL")
    coin = input_field(s, "InputCoin", body, (-200, 350), (420, 120), "Gold", INTEGER, 9)
    coin_btn, _ = plain_button(s, "ButtonCoin", body, "ADD GOLD", (230, 350), (360, 120), "button_gold")
    level = input_field(s, "InputLevel", body, (-200, 190), (420, 120), "Level", INTEGER, 6)
    level_btn, _ = plain_button(s, "ButtonLevel", body, "SET LEVEL", (230, 190), (360, 120), "button_primary")
    grid = [("ButtonHideUI", "HIDE UI"), ("ButtonNoAds", "No Ads"), ("ButtonMediation", "AD DEBUGGER"),
            ("ButtonLog", "LOGS"), ("ButtonConsole", "CONSOLE"), ("ButtonAFLog", "ATTRIBUTION LOG")]
    buttons = {}
    for i, (name, label) in enumerate(grid):
        buttons[name] = plain_button(s, name, body, label, (-205 + 410 * (i % 2), 20 - 160 * (i // 2)),
                                     (390, 130))
    s.text("Hint", body, "Tap the top-right corner to close", size=(800, 60), pos=(0, 40), anchor=(0.5, 0),
           pivot=(0.5, 0), style=kit.text("small", "grey_dark", display=False))
    switch = s.comp("Button", {"interactable": True})
    s.ui("Switch", root, (1, 1), (1, 1), (220, 96), (0, 0), pivot=(1, 1), components=[
        s.comp("Image", {"color": CLEAR, "raycastTarget": True}), switch])
    ref = lambda key: {"ref": buttons[key][0]}
    hack["fields"].update({
        "coinInput": {"ref": coin["id"]}, "levelInput": {"ref": level["id"]}, "contentHolder": {"ref": content},
        "noadsTxt": {"ref": buttons["ButtonNoAds"][1]}, "switchBtn": {"ref": switch["id"]},
        "coinBtn": {"ref": coin_btn}, "levelBtn": {"ref": level_btn}, "hideUIBtn": ref("ButtonHideUI"),
        "noAdsBtn": ref("ButtonNoAds"), "mediationDebug": ref("ButtonMediation"), "logDebug": ref("ButtonLog"),
        "debugConsoleBtn": ref("ButtonConsole"), "AFFLog": ref("ButtonAFLog")})


def login(s, canvas, cheat_button):
    login_ui = s.comp("ButtonCheat", {"objCheatButton": {"ref": cheat_button}})
    root, _ = s.stretch("Login", canvas, [s.comp("Image", {"color": DIM}), login_ui], active=False)
    body = panel(s, root, "Panel", (860, 700), "DEVELOPER LOGIN")
    account = input_field(s, "InputAccount", body, (0, 120), (700, 120), "Account", limit=64)
    password = input_field(s, "InputPassword", body, (0, -40), (700, 120), "Password", PASSWORD, 64)
    bound_button(s, "ButtonLogin", body, "LOG IN", (0, -220), (420, 130), login_ui, "CheatPlayLevel",
                 "button_primary")
    login_ui["fields"].update({"input1": {"ref": account["id"]}, "input2": {"ref": password["id"]}})
    hold = s.comp("HoldButtonCoroutine", {"requiredHoldTime": 5, "target": {"ref": login_ui["id"]},
                                          "method": "Show"})
    s.ui("LoginHold", canvas, (0, 1), (0, 1), (220, 96), (0, 0), pivot=(0, 1), components=[
        s.comp("Image", {"color": CLEAR, "raycastTarget": True}), hold])


def gameplay_tools(s, cheat_button, top_bar):
    """The developer tools of the gameplay scene, on a canvas of their own that is off the "UI" layer, so
    the quick panel's hide-UI switch never hides the panel itself; and the in-level top bar's cheat button
    opening the cheat popup. Everything is added after the scene's own objects, whose ids stay as they
    are."""
    click = s.comp("ClickBinding", {"target": {"ref": top_bar["id"]}, "method": "ClickCheat"})
    for o in s.objects:
        if o["id"] == cheat_button:
            o["components"].append(click)
    canvas, _ = s.canvas("DevTools", order=DEV_ORDER)
    for o in s.objects:
        if o["id"] == canvas:
            o["layer"] = 0
    login(s, canvas, cheat_button)
    quick_panel(s, canvas)


if __name__ == "__main__":
    cheat_popup()
