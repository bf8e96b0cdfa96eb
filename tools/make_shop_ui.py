#!/usr/bin/env python3
"""Writes the shop panel template, content/templates/ui/UIShop.json.

The panel fills its parent: a vertical scroll view whose content holds, top down, the remove-ads pack,
the starter pack, the booster section (the combo bundles) and the coin section (the coin packs, three to
a row). Every pack reads its product from the shop data asset when the panel loads; the texts here are
placeholders until then. Run from anywhere:

    python3 tools/make_shop_ui.py
"""

import json
import os

import ui_kit as kit

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates", "ui",
                   "UIShop.json")

UI_LAYER = 5
COMBOS = ["boost_bundle", "mega_bundle", "ultra_bundle", "epic_bundle", "legend_bundle"]
COIN_PACKS = 6
COMBO_BOOSTER_CELLS = 2
STARTER_BOOSTER_CELLS = 2

WIDTH = 1000   # pack width inside the content
GAP = 30
HEADER = 110
SNAP_ROOM = 1440  # three quarters of a 1920-pixel view

WHITE = [1, 1, 1, 1]
GOLD = kit.rgba("gold")
INK = kit.rgba("ink")
TITLE = kit.rgba("red_dark")


class Doc:
    def __init__(self):
        self.objects = []
        self.next_object = 1
        self.next_component = 1000

    def cid(self):
        self.next_component += 1
        return self.next_component

    def obj(self, name, parent, rect, components=(), active=True):
        """Adds an object; answers (object id, rect id, {type: component id})."""
        oid = self.next_object
        self.next_object += 1
        rid = self.cid()
        comps = [{"type": "RectTransform", "id": rid, "fields": rect}]
        ids = {}
        for ctype, fields in components:
            c = self.cid()
            ids[ctype] = c
            comps.append({"type": ctype, "id": c, "fields": fields})
        entry = {"id": oid, "name": name, "layer": UI_LAYER, "parent": parent, "components": comps}
        if not active:
            entry["active"] = False
        self.objects.append(entry)
        return oid, rid, ids


def ref(i):
    return {"ref": i} if i is not None else None


def stretch(inset=0):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-2 * inset, -2 * inset], "anchoredPosition": [0, 0]}


def at(x, y, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": [w, h], "anchoredPosition": [x, y]}


def top(y, w, h, x=0):
    """A rect hanging from the parent's top centre, `y` below it."""
    return at(x, -y, w, h, anchor=(0.5, 1), pivot=(0.5, 1))


def text(value, size, color=WHITE, alignment=4, display=True):
    fields = kit.text("body", color, display, alignment, size)
    fields["text"] = value
    return ("Text", fields)


def image(look, raycast=True):
    """An image: a colour, or the kit's fields (a sprite)."""
    fields = dict(look) if isinstance(look, dict) else {"color": look}
    fields["raycastTarget"] = raycast
    return ("Image", fields)


def label(doc, name, parent, rect, value, size, color=WHITE, display=True):
    _, _, ids = doc.obj(name, parent, rect, [text(value, size, color, display=display)])
    return ids["Text"]


def buy_button(doc, parent, x, y, w, h, pack_cid):
    """The buy button with its price text; a click calls the pack's BuyPack."""
    oid, _, ids = doc.obj("ButtonBuy", parent, at(x, y, w, h),
                          [image(kit.sliced("button_primary")), ("Button", {"interactable": True}),
                           ("ClickBinding", {"target": ref(pack_cid), "method": "BuyPack"})])
    doc.objects[-1]["components"][2]["fields"]["targetGraphic"] = ref(ids["Image"])
    price = label(doc, "Price", oid, stretch(), "??", 40)
    return price


def reward_cell(doc, name, parent, x, y, icon="booster_1"):
    """A reward cell (UIResourceItem): background, icon, thumb and quantity."""
    oid, _, ids = doc.obj(name, parent, at(x, y, 150, 150), [image(kit.sliced("panel_inner"))])
    cell_cid = doc.cid()
    doc.objects[-1]["components"].append({"type": "UIResourceItem", "id": cell_cid, "fields": {}})
    _, _, logo = doc.obj("IconLogo", oid, at(0, 10, 100, 100), [image(kit.icon(icon), False)])
    _, _, thumb = doc.obj("IconThumb", oid, at(0, 10, 100, 100), [image(kit.icon(icon), False)],
                          active=False)
    qty = label(doc, "Quantity", oid, at(0, -52, 140, 40), "", 32, INK)
    set_fields(doc, oid, cell_cid, {
        "iconNormal": None, "iconThumb": ref(thumb["Image"]), "iconLogo": ref(logo["Image"]),
        "background": ref(ids["Image"]), "txtQuantityLarge": ref(qty)})
    return cell_cid


def pack_fields(price, name):
    return {"price": ref(price), "namePack": ref(name), "productID": "", "IsShop": True, "defaultPrice": ""}


def set_fields(doc, oid, cid, fields):
    for o in doc.objects:
        if o["id"] == oid:
            for c in o["components"]:
                if c["id"] == cid:
                    c["fields"] = fields
                    return
    raise KeyError(cid)


def add_pack(doc, name, parent, rect, ctype, color):
    """An empty pack object with its component; fields are set once its children exist."""
    oid, _, ids = doc.obj(name, parent, rect, [image(color)])
    cid = doc.cid()
    doc.objects[-1]["components"].append({"type": ctype, "id": cid, "fields": {}})
    return oid, cid


def build():
    doc = Doc()
    root, _, root_ids = doc.obj("UI Shop", 0, stretch(), [image(kit.backdrop("background_sky"))])
    shop_cid = doc.cid()
    doc.objects[-1]["components"].append({"type": "UIShop", "id": shop_cid, "fields": {}})

    # The view starts below the notch margin.
    view = stretch()
    view["anchorMax"] = [1, kit.TOP]
    scroll, _, scroll_ids = doc.obj("Scroll View", root, view, [image([0, 0, 0, 0])])
    scroll_cid = doc.cid()
    doc.objects[-1]["components"].append({"type": "ScrollRect", "id": scroll_cid, "fields": {}})
    viewport, viewport_rect, _ = doc.obj("Viewport", scroll, stretch(), [image([0, 0, 0, 0]), ("RectMask2D", {})])

    y = GAP
    rows = []  # (kind, height) to size the content afterwards
    content, content_rect, _ = doc.obj("Content", viewport, {
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0],
        "anchoredPosition": [0, 0]})

    # Remove-ads pack: opens the remove-ads offers.
    h = 200
    no_ads, _, _ = doc.obj("RemoveAdsPack", content, top(y, WIDTH, h),
                           [image(kit.sliced("header")), ("Button", {"interactable": True})])
    doc.obj("Icon", no_ads, at(-370, 4, 150, 150), [image(kit.icon("no_ads"), False)])
    label(doc, "Name", no_ads, at(90, 34, 720, 80), "Remove Ads", 56, WHITE)
    label(doc, "Desc", no_ads, at(90, -40, 720, 60), "No more interruptions", 36, WHITE, display=False)
    y += h + GAP

    # Starter pack.
    h = 400
    starter, starter_cid = add_pack(doc, "StarterPack", content, top(y, WIDTH, h), "StarterPack",
                                    kit.sliced("panel"))
    s_name = label(doc, "Name", starter, at(0, 150, 900, 70), "Starter Pack", 52, TITLE)
    doc.obj("CoinIcon", starter, at(-330, 70, 100, 100), [image(kit.icon("coin"), False)])
    s_coin = label(doc, "Coin", starter, at(-330, -10, 260, 60), "0", 44, INK)
    s_cells = [reward_cell(doc, "Booster%d" % (i + 1), starter, -80 + 170 * i, 30)
               for i in range(STARTER_BOOSTER_CELLS)]
    s_heart = reward_cell(doc, "Heart", starter, 340, 30, "heart_infinite")
    s_price = buy_button(doc, starter, 0, -130, 360, 100, starter_cid)
    f = pack_fields(s_price, s_name)
    f.update({"lstRewardsBooster": [ref(c) for c in s_cells], "rwHeart": ref(s_heart),
              "txtQuantityRewardCoin": ref(s_coin)})
    set_fields(doc, starter, starter_cid, f)
    y += h + GAP

    # Booster section: the combo bundles.
    booster_obj, booster_area, _ = doc.obj("BoosterArea", content, top(y, 640, HEADER),
                                           [image(kit.sliced("ribbon"), False)])
    label(doc, "Title", booster_obj, at(0, 8, 500, 70), "Bundles", 56, WHITE)
    y += HEADER + GAP
    combos = {}
    h = 360
    for index, kind in enumerate(COMBOS):
        pack, cid = add_pack(doc, "PackCombo_" + kind, content, top(y, WIDTH, h), "PackCombo",
                             kit.sliced("panel"))
        name = label(doc, "Name", pack, at(0, 130, 900, 70), kind, 48, TITLE)
        _, _, icon = doc.obj("Icon", pack, at(-370, 10, 160, 160), [image(kit.icon("coin"), False)])
        coin = label(doc, "Coin", pack, at(-370, -100, 200, 50), "0", 40, INK)
        cells = [reward_cell(doc, "Booster%d" % (i + 1), pack, -120 + 170 * i, 10)
                 for i in range(COMBO_BOOSTER_CELLS)]
        heart = reward_cell(doc, "Heart", pack, 220, 10, "heart_infinite")
        price = buy_button(doc, pack, 360, -110, 240, 90, cid)
        f = pack_fields(price, name)
        f.update({"ePack": index, "lstRewardsBooster": [ref(c) for c in cells], "rwHeart": ref(heart),
                  "txtQuantityRewardCoin": ref(coin), "iconCoin": ref(icon["Image"])})
        set_fields(doc, pack, cid, f)
        combos[str(index)] = ref(cid)
        y += h + GAP

    # Coin section: the coin packs, three to a row.
    coin_top = y
    coin_obj, coin_area, _ = doc.obj("CoinArea", content, top(y, 640, HEADER), [image(kit.sliced("ribbon"), False)])
    label(doc, "Title", coin_obj, at(0, 8, 500, 70), "Coins", 56, WHITE)
    y += HEADER + GAP
    cw, ch = 310, 420
    coins = []
    for i in range(COIN_PACKS):
        col, row = i % 3, i // 3
        x = (col - 1) * (cw + 35)
        pack, cid = add_pack(doc, "PackCoin_%d" % i, content, top(y + row * (ch + GAP), cw, ch, x),
                             "PackCoinInShop", kit.sliced("panel"))
        name = label(doc, "Name", pack, at(0, 150, 270, 50), "Coin Pack", 34, TITLE)
        _, _, icon = doc.obj("Icon", pack, at(0, 40, 150, 150), [image(kit.icon("coin"), False)])
        coin = label(doc, "Coin", pack, at(0, -70, 270, 60), "0", 48, INK)
        popular, _, _ = doc.obj("Popular", pack, at(0, 210, 200, 48),
                                [image(kit.sliced("tag", kit.rgba("red")), False)], active=False)
        label(doc, "Text", popular, stretch(), "Popular", 26)
        best, _, _ = doc.obj("BestValue", pack, at(0, 210, 200, 48),
                             [image(kit.sliced("tag", kit.rgba("blue")), False)], active=False)
        label(doc, "Text", best, stretch(), "Best Value", 26)
        price = buy_button(doc, pack, 0, -160, 260, 80, cid)
        f = pack_fields(price, name)
        f.update({"indexPack": i, "txtQuantityRewardCoin": ref(coin), "iconCoin": ref(icon["Image"]),
                  "objPopular": {"ref": popular}, "objBestValue": {"ref": best}})
        set_fields(doc, pack, cid, f)
        coins.append(ref(cid))
    y += ((COIN_PACKS + 2) // 3) * (ch + GAP)
    # Room below the last section, so a snap can bring the coin section near the top of a full-screen view.
    y = max(y, coin_top + SNAP_ROOM)

    for o in doc.objects:
        if o["id"] == content:
            o["components"][0]["fields"]["sizeDelta"] = [0, y]

    set_fields(doc, scroll, scroll_cid, {
        "content": ref(content_rect), "viewport": ref(viewport_rect), "horizontal": False, "vertical": True,
        "movementType": 1, "elasticity": 0.1, "inertia": True, "decelerationRate": 0.135,
        "scrollSensitivity": 1})
    set_fields(doc, root, shop_cid, {
        "scrollRect": ref(scroll_cid), "contentPanel": ref(content_rect), "CoinArea": ref(coin_area),
        "BoosterArea": ref(booster_area), "objectNoAdsPack": {"ref": no_ads}, "starterPack": ref(starter_cid),
        "packCombo": combos, "packCoinInShops": coins})
    return {"objects": doc.objects}


def write(doc):
    lines = ['{', '  "objects": [']
    for i, o in enumerate(doc["objects"]):
        sep = "," if i + 1 < len(doc["objects"]) else ""
        lines.append("    " + json.dumps(o, ensure_ascii=False) + sep)
    lines += ['  ]', '}']
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write(build())
    print(os.path.normpath(OUT))
