#!/usr/bin/env python3
"""Dresses hand-made content with the UI kit: the popup templates (the notice and the buy-booster popup)
get their images' sprites and their texts' type by object path, keeping every object, id and reference;
the currency info gets each item's icon; every button of the game's scenes and templates gets the press
animation (UIButtonAnimator). It runs last, after every other generator. Running it again changes nothing.

Run from anywhere: python3 tools/dress_content.py
"""
import json
import os

import ui_kit as kit

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
UI = os.path.join(CONTENT, "templates", "ui")

ITEM_ICONS = {"GOLD": "coin", "TICKET": "ticket", "BOOSTER_1": "booster_1", "BOOSTER_2": "booster_2",
              "BOOSTER_3": "booster_3", "BOOSTER_4": "booster_4", "HEART_INFI": "heart_infinite",
              "REMOVE_ADS": "no_ads"}

DIM = {"color": kit.rgba("night", 0.75)}

LOOKS = {
    "UIPopupNotice.json": {
        "": {"Image": DIM},
        "Panel": {"Image": kit.sliced("panel")},
        "Panel/Title": {"Text": kit.text("heading", "red_dark")},
        "Panel/Message": {"Text": kit.text("body", "ink", display=False)},
        "Panel/ButtonConfirm": {"Image": kit.sliced("button_primary")},
        "Panel/ButtonConfirm/Text": {"Text": kit.text("body")},
        "Panel/ButtonCancel": {"Image": kit.sliced("button_secondary")},
        "Panel/ButtonCancel/Text": {"Text": kit.text("body")},
    },
    "UIPopupMiniBooster.json": {
        "": {"Image": DIM},
        "Panel": {"Image": kit.sliced("panel")},
        "Panel/Name": {"Text": kit.text("heading", "red_dark")},
        "Panel/Desc": {"Text": kit.text("body", "ink", display=False)},
        "Panel/Icon": {"Image": kit.icon("booster_1")},
        "Panel/ButtonBuy": {"Image": kit.sliced("button_primary")},
        "Panel/ButtonBuy/Price": {"Text": kit.text("number", size=48)},
        "Panel/ButtonClose": {"Image": kit.icon("button_close", raycast=True)},
        "Panel/ButtonClose/Text": {"Text": {"text": ""}},
        # Over the lobby's coin counter (tools/make_scenes.py, top_bar), so the balance stays in one place.
        "CoinHolder": {"RectTransform": {"anchorMin": [0, kit.TOP], "anchorMax": [0, kit.TOP],
                                         "pivot": [0, 0.5], "anchoredPosition": [90, -60],
                                         "sizeDelta": [300, 84]}},
        "CoinHolder/Quantity": {"Text": kit.text("number", alignment=kit.MIDDLE_LEFT, size=44),
                                "RectTransform": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                  "sizeDelta": [160, 70], "anchoredPosition": [66, 0]}},
    },
}

# Objects a popup gains: (path of the parent, name, components' fields by type).
ADDED = {
    "UIPopupMiniBooster.json": [
        ("CoinHolder", "Background", {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                        "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                                      "Image": kit.sliced("pill", raycast=False)}),
        ("CoinHolder", "Icon", {"RectTransform": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0.5, 0.5],
                                                  "sizeDelta": [110, 110], "anchoredPosition": [0, 0]},
                                "Image": kit.icon("coin")}),
    ],
}


def paths(objects):
    by_id = {o["id"]: o for o in objects}

    def path(o):
        if not o.get("parent"):
            return ""
        parent = path(by_id[o["parent"]])
        return (parent + "/" if parent else "") + o["name"]
    return {path(o): o for o in objects}


def dress(file_name):
    full = os.path.join(UI, file_name)
    with open(full) as f:
        doc = json.load(f)
    objects = doc["objects"]
    found = paths(objects)
    ids = [o["id"] for o in objects] + [c.get("id", 0) for o in objects for c in o["components"]]
    next_id = max(ids) + 1
    for parent_path, name, comps in ADDED.get(file_name, []):
        if (parent_path + "/" + name) in found:
            continue
        parent = found[parent_path]
        entry = {"id": next_id, "name": name, "layer": parent.get("layer", 5), "parent": parent["id"],
                 "components": []}
        next_id += 1
        for ctype, fields in comps.items():
            entry["components"].append({"type": ctype, "id": next_id, "fields": dict(fields)})
            next_id += 1
        # Drawn first among the parent's children, so the background sits behind them.
        at = objects.index(parent) + 1
        objects.insert(at if name == "Background" else len(objects), entry)
        found = paths(objects)
    for path, looks in LOOKS[file_name].items():
        o = found[path]
        for ctype, fields in looks.items():
            comp = next(c for c in o["components"] if c["type"] == ctype)
            comp.setdefault("fields", {}).update(fields)
    with open(full, "w", encoding="utf-8") as f:
        f.write(dressed_text({"objects": objects}))


def dressed_text(doc):
    """This pass's layout: an object's head on one line, each of its components on a line of its own."""
    objects = doc["objects"]
    lines = ["{", '  "objects": [']
    for i, o in enumerate(objects):
        head = {k: v for k, v in o.items() if k != "components"}
        comps = [json.dumps(c, ensure_ascii=False) for c in o["components"]]
        text = json.dumps(head, ensure_ascii=False)[:-1] + ', "components": [\n      ' + ",\n      ".join(comps) + "]}"
        lines.append("    " + text + ("," if i + 1 < len(objects) else ""))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def line_text(doc):
    """One object a line (tools/make_shop_ui.py and others)."""
    objects = doc["objects"]
    lines = ["{", '  "objects": [']
    for i, o in enumerate(objects):
        lines.append("    " + json.dumps(o, ensure_ascii=False) + ("," if i + 1 < len(objects) else ""))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


LAYOUTS = [lambda d: json.dumps(d, indent=1) + "\n", line_text, dressed_text]

# Test content, not the game's: its buttons stay bare.
NOT_DRESSED = {"TestUI.json"}


def press_animation():
    """Every button of the game's scenes and templates gets the press animation, whoever made it. Each file
    is written back in the layout it came in."""
    for folder in ("scenes", "templates"):
        for base, _, files in sorted(os.walk(os.path.join(CONTENT, folder))):
            for name in sorted(files):
                if not name.endswith(".json") or name in NOT_DRESSED:
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                if '"Button"' not in original:
                    continue
                doc = json.loads(original)
                changed = False
                for o in doc.get("objects", []):
                    types = [c["type"] for c in o["components"]]
                    if "Button" in types and "UIButtonAnimator" not in types:
                        o["components"].append({"type": "UIButtonAnimator", "fields": {}})
                        changed = True
                if not changed:
                    continue
                before = json.loads(original)
                layout = next((lay for lay in LAYOUTS if lay(before) == original), dressed_text)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(layout(doc))


def currency_icons():
    path = os.path.join(CONTENT, "assets", "DataCurrencyInfoRewards.json")
    with open(path) as f:
        doc = json.load(f)
    for info in doc["fields"]["InfoCurrency"]:
        info["icon"] = kit.sprite(ITEM_ICONS[info["type"]])
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def shop_icons():
    """The coin packs and bundles show a pile of coins that grows with the pack."""
    path = os.path.join(CONTENT, "assets", "DataConfigShop.json")
    with open(path) as f:
        doc = json.load(f)
    fields = doc["fields"]
    piles = ("coins_few", "coins_some", "coins_many")
    packs = fields["IconPackCoinInShop"]
    fields["IconPackCoinInShop"] = [kit.sprite(piles[min(2, i * 3 // len(packs))]) for i in range(len(packs))]
    combos = list(fields["iconCoin"])
    fields["iconCoin"] = {k: kit.sprite(piles[min(2, i * 3 // len(combos))]) for i, k in enumerate(combos)}
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    for name in LOOKS:
        dress(name)
    currency_icons()
    shop_icons()
    press_animation()
