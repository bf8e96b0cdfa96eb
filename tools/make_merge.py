#!/usr/bin/env python3
"""Writes the merge board's content: item sprites and templates for every weapon level, the cell and
highlight materials, and the board itself (cells, trash, buy button, tutorial hands) that
tools/make_scenes.py puts into the "Merge Weapon" scene, plus the new-weapon popup it puts into the
gameplay scene's dialogs. Also points each weapon asset at its board template, icon and tier sprite.

Run from the repository root: python3 tools/make_merge.py (it then runs tools/make_scenes.py's writers
too). The documents and images are checked in; run this again after changing it.
"""
import json
import math
import os
import struct
import zlib

from content_doc import Doc
import content_doc

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
MERGE = "merge"
LEVELS = 12

UI_LAYER = 5
TRASH_UI_LAYER = 16
ITEM_LAYER = 11
GRID_LAYER = 12
TRASH_LAYER = 13

COLUMNS, ROWS, CELL = 3, 5, 1.5
BOARD_ORIGIN = (100.0, 0.0, 0.0)  # far from the level, so only the board camera sees it

# A tier (bronze, silver, gold, ruby) per three levels.
TIER_COLOURS = [(0.72, 0.45, 0.2), (0.78, 0.8, 0.85), (1.0, 0.82, 0.2), (0.85, 0.1, 0.3)]


# ---- images

def png(path, width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a) in 0..1 with y down."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, int(round(c * 255)))) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def blend(shapes, background=(0, 0, 0, 0)):
    """A pixel function drawing shapes in order; each is (inside(u, v), colour) with u, v in 0..1."""
    def pixel(x, y, size):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        colour = background
        for inside, c in shapes:
            if inside(u, v):
                colour = c
        return colour
    return pixel


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(u, v):
        dx = max(x0 + r - u, 0, u - (x1 - r))
        dy = max(y0 + r - v, 0, v - (y1 - r))
        return x0 <= u <= x1 and y0 <= v <= y1 and dx * dx + dy * dy <= r * r
    return inside


catalog = {}


def sprite(key, rel, size, shapes, background=(0, 0, 0, 0)):
    """A square PNG with its texture and sprite documents."""
    pixel = blend(shapes, background)
    png(os.path.join(CONTENT, MERGE, "sprites", rel + ".png"), size, size, lambda x, y: pixel(x, y, size))
    write("sprites/" + rel + "_texture.json",
          {"type": "Texture", "fields": {"width": size, "height": size, "file": MERGE + "/sprites/" + rel + ".png"}},
          key + " Texture", "asset")
    write("sprites/" + rel + ".json",
          {"type": "Sprite", "fields": {"texture": key + " Texture", "rect": [0, 0, size, size],
                                        "pivot": [0.5, 0.5], "pixelsPerUnit": size}}, key, "asset")
    return key


def write(rel, doc, key, kind):
    path = os.path.join(CONTENT, MERGE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    catalog[key] = {"kind": kind, "path": MERGE + "/" + rel}


def material(key, rel, colour):
    write("materials/" + rel + ".json", {"type": "Material", "fields": {"shader": "Lit", "color": list(colour) + [1]}},
          key, "asset")
    return key


def icon_key(level):
    return "Sprite Weapon %d" % level


def tier_key(level):
    return "Merge Tier %d" % ((level - 1) // 3 + 1)


def sprites():
    for tier, c in enumerate(TIER_COLOURS, start=1):
        sprite("Merge Tier %d" % tier, "tier_%d" % tier, 32,
               [(rounded(0.05, 0.05, 0.95, 0.95, 0.25), c + (1,)), (circle(0.5, 0.5, 0.2), (1, 1, 1, 0.9))])
    sprite("Merge Ad Badge", "ad_badge", 32,
           [(rounded(0.05, 0.2, 0.95, 0.8, 0.15), (0.95, 0.3, 0.5, 1)),
            (lambda u, v: 0.4 <= u <= 0.65 and abs(v - 0.5) <= (0.65 - u) * 0.6, (1, 1, 1, 1))])
    sprite("Merge Hand", "hand", 64,
           [(rounded(0.35, 0.35, 0.75, 0.95, 0.15), (1, 0.85, 0.7, 1)),
            (rounded(0.42, 0.02, 0.58, 0.5, 0.08), (1, 0.85, 0.7, 1))])
    sprite("Merge Trash", "trash", 64,
           [(rect(0.2, 0.25, 0.8, 0.92), (0.5, 0.55, 0.6, 1)), (rect(0.12, 0.14, 0.88, 0.22), (0.4, 0.45, 0.5, 1)),
            (rect(0.4, 0.06, 0.6, 0.14), (0.4, 0.45, 0.5, 1))])
    sprite("Merge Button", "button", 64, [(rounded(0.02, 0.1, 0.98, 0.9, 0.2), (0.3, 0.75, 0.35, 1))])
    sprite("Merge Button Ads", "button_ads", 64, [(rounded(0.02, 0.1, 0.98, 0.9, 0.2), (0.95, 0.55, 0.15, 1))])
    sprite("Merge Coin", "coin", 32, [(circle(0.5, 0.5, 0.45), (1, 0.8, 0.2, 1)), (circle(0.5, 0.5, 0.3), (0.95, 0.65, 0.1, 1))])
    sprite("Merge Video", "video", 32,
           [(rounded(0.05, 0.2, 0.95, 0.8, 0.1), (1, 1, 1, 1)),
            (lambda u, v: 0.38 <= u <= 0.68 and abs(v - 0.5) <= (0.68 - u) * 0.7, (0.9, 0.3, 0.2, 1))])


# ---- item templates

def model_extent(level):
    """The kit model's bounds on the board's plane: (min x, max x, min z, max z)."""
    with open(os.path.join(CONTENT, "models", "weapons", "weapon_%d.gltf" % level)) as f:
        bounds = [a for a in json.load(f)["accessors"] if "max" in a][0]
    return bounds["min"][0], bounds["max"][0], bounds["min"][2], bounds["max"][2]


def item_template(level):
    d = Doc()
    content = d.comp("GridCellContent")
    group = d.comp("SortingGroup", {"sortingOrder": 100}, enabled=False)
    root = d.obj("Merge Item %d" % level, 0, [d.comp("BoxCollider", {"size": [1.1, 1.0, 1.1]}), content, group],
                 layer=ITEM_LAYER)
    # The kit model lies flat under the board camera, across the cell's diagonal, centred and sized to it.
    x0, x1, z0, z1 = model_extent(level)
    k = 1.45 / (z1 - z0)
    cx, cz = (x0 + x1) / 2 * k, (z0 + z1) / 2 * k
    turn = math.radians(45)
    centre = (cx * math.cos(turn) + cz * math.sin(turn), -cx * math.sin(turn) + cz * math.cos(turn))
    model = "Model Weapon %d" % level
    d.obj("Model", root, [d.comp("MeshFilter", {"mesh": model + "#mesh0.0"}),
                          d.comp("MeshRenderer", {"materials": [model + "#material0"]})],
          layer=ITEM_LAYER, position=(-centre[0], 0.2, -centre[1]), rotation=(0, 45, 0), scale=(k, k, k))
    # Sprites lie flat, facing the board camera above. The cell still sets the icon; the model shows instead.
    icon = d.comp("SpriteRenderer", {"sprite": icon_key(level)})
    d.obj("Icon", root, [icon], layer=ITEM_LAYER, position=(0, 0.45, 0), rotation=(90, 0, 0), scale=(0.9, 0.9, 0.9),
          active=False)
    tier = d.comp("SpriteRenderer", {"sprite": tier_key(level)})
    d.obj("Tier", root, [tier], layer=ITEM_LAYER, position=(-0.4, 0.46, 0.4), rotation=(90, 0, 0),
          scale=(0.3, 0.3, 0.3))
    text = d.comp("Text", {"text": "Lv%d" % level, "fontSize": 24, "alignment": 4, "raycastTarget": False})
    d.obj("Level", root, [text], layer=ITEM_LAYER, position=(0, 0.46, -0.45), rotation=(90, 0, 0),
          scale=(0.01, 0.01, 0.01))
    ads = d.obj("Ads", root, [d.comp("SpriteRenderer", {"sprite": "Merge Ad Badge"})], layer=ITEM_LAYER,
                position=(0.4, 0.47, 0.4), rotation=(90, 0, 0), scale=(0.4, 0.4, 0.4), active=False)
    content["fields"].update({"adsObj": {"ref": ads}, "sortingGroup": {"ref": group["id"]},
                              "icon": {"ref": icon["id"]}, "levelTier": {"ref": tier["id"]},
                              "levelText": {"ref": text["id"]}})
    write("templates/MergeItem%d.json" % level, {"objects": d.objects}, "Merge Item %d" % level, "template")


def weapon_assets():
    """Points each weapon at its board template, icon and tier sprite, leaving its other values."""
    for level in range(1, LEVELS + 1):
        path = os.path.join(CONTENT, "assets", "weapons", "Weapon_%d.json" % level)
        with open(path) as f:
            doc = json.load(f)
        doc["fields"].update({"prefab": "Merge Item %d" % level, "icon": icon_key(level), "levelTier": tier_key(level)})
        with open(path, "w") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")


def materials():
    material("Merge Cell Material", "cell", (0.32, 0.36, 0.45))
    material("Merge Cell Material Dark", "cell_dark", (0.27, 0.3, 0.38))
    material("Merge Highlight Material", "highlight", (1.0, 0.85, 0.25))
    material("Merge Board Material", "board", (0.18, 0.2, 0.27))


# ---- the board, inside the "Merge Weapon" scene

def cell_position(c, r):
    ox, oy, oz = BOARD_ORIGIN
    return (ox + (c - (COLUMNS - 1) / 2) * CELL, oy, oz + ((ROWS - 1) / 2 - r) * CELL)


def board(s, root):
    """Adds the board under `root` (the scene's root object, which holds the grid pool)."""
    ox, oy, oz = BOARD_ORIGIN
    camera = s.comp("Camera", {"orthographic": True, "orthographicSize": 4.2, "rect": [0, 0.21, 1, 0.42],
                               "depth": 2, "clearFlags": 2, "backgroundColor": [0.12, 0.13, 0.18, 1],
                               "nearClipPlane": 0.3, "farClipPlane": 50})
    s.obj("Merge Camera", root, [camera], position=(ox, 20, oz), rotation=(90, 0, 0))
    s.obj("Merge Light", root, [s.comp("Light", {"type": 1, "intensity": 1})], position=(ox, 10, oz),
          rotation=(60, -30, 0))
    s.obj("Board", root, [s.comp("MeshFilter", {"mesh": "Cube"}),
                          s.comp("MeshRenderer", {"materials": ["Merge Board Material"]})],
          position=(ox, -0.3, oz), scale=(COLUMNS * CELL + 0.4, 0.2, ROWS * CELL + 0.4))

    cells = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            cell = s.comp("GridCell", {"soundfx": "Sound Click"})
            x, y, z = cell_position(c, r)
            cid = s.obj("Cell %d,%d" % (c, r), root, [s.comp("BoxCollider", {"size": [CELL * 0.95, 0.2, CELL * 0.95]}),
                                                      cell], layer=GRID_LAYER, position=(x, y, z))
            shade = "Merge Cell Material" if (c + r) % 2 == 0 else "Merge Cell Material Dark"
            s.obj("Tile", cid, [s.comp("MeshFilter", {"mesh": "Cube"}), s.comp("MeshRenderer", {"materials": [shade]})],
                  position=(0, -0.1, 0), scale=(CELL * 0.92, 0.1, CELL * 0.92))
            light = s.obj("Highlight", cid, [s.comp("MeshFilter", {"mesh": "Cube"}),
                                             s.comp("MeshRenderer", {"materials": ["Merge Highlight Material"]})],
                          position=(0, -0.12, 0), scale=(CELL * 0.98, 0.1, CELL * 0.98), active=False)
            display = s.obj("DisplayPos", cid, position=(0, 0.5, 0))
            sample = s.obj("Sample", cid)
            cell["fields"].update({"displayPos": {"ref": display}, "sample": {"ref": sample},
                                   "hightLight": {"ref": light}})
            cells.append({"ref": cell["id"]})

    saves = s.comp("SaveLoadManager", {"allAvailableItems": "WeaponDatabase"})
    merge = s.comp("MergeManager", {"weaponDatabase": "WeaponDatabase"})
    shop = s.comp("ShopManager", {"basePrice": 100, "priceMultiplier": 1.5, "mergeShopDatabase": "MergeShopDatabase",
                                  "levelItemMergeRuleDatabase": "LevelItemMergeRuleDatabase",
                                  "weaponDatabase": "WeaponDatabase"})
    # After the cells: the grid hears the equip notification after every cell.
    grid = s.comp("GridManager", {"rows": ROWS, "columns": COLUMNS, "cellSize": CELL, "cells": cells,
                                  "weaponDatabase": "WeaponDatabase", "saveLoadManager": {"ref": saves["id"]},
                                  "shopManager": {"ref": shop["id"]}})
    shop["fields"]["grid"] = {"ref": grid["id"]}
    trash = s.comp("TrashManager", {"shopManager": {"ref": shop["id"]}, "trashSound": "Sound Coin"})
    inputs = s.comp("InputManager", {"mergeManager": {"ref": merge["id"]}, "trashManager": {"ref": trash["id"]},
                                     "gridManager": {"ref": grid["id"]}, "itemLayer": {"value": 1 << ITEM_LAYER},
                                     "gridLayer": {"value": 1 << GRID_LAYER}, "trashLayer": {"value": 1 << TRASH_LAYER},
                                     "mainCamera": {"ref": camera["id"]}, "soundFx": "Sound Merge",
                                     "tapTimeThreshold": 0.2, "itemHeight": 1})
    s.obj("Grid", root, [saves, merge, shop, grid, inputs])

    hand = s.obj("Tutorial Hand", root, [s.comp("SpriteRenderer", {"sprite": "Merge Hand"})],
                 position=(ox, 1.2, oz), rotation=(90, 0, 0), active=False)

    # The board's own screen: the buy button and the trash below the board, above the bottom banner.
    canvas, _ = s.canvas("Merge Canvas", root, order=-1)
    button_img = s.comp("Image", {"sprite": "Merge Button"})
    button = s.comp("Button", {"interactable": True})
    ui = s.comp("MergeWeaponUI", {"normalSpr": "Merge Button", "adsSpr": "Merge Button Ads"})
    buy, _ = s.ui("BuyButton", canvas, (0.5, 0), (0.5, 0), (420, 170), (0, 300), components=[button_img, button, ui])
    icon = s.comp("Image", {"sprite": icon_key(1), "raycastTarget": False})
    s.ui("WeaponIcon", buy, size=(120, 120), pos=(-130, 0), components=[icon])
    tier = s.comp("Image", {"sprite": tier_key(1), "raycastTarget": False})
    s.ui("Tier", buy, size=(44, 44), pos=(-180, 50), components=[tier])
    _, level_text = s.text("Level", buy, "Lv 1", size=(200, 50), pos=(-130, -62), font=30)
    coin, _ = s.ui("Coin", buy, size=(240, 120), pos=(70, 0))
    s.ui("CoinIcon", coin, size=(60, 60), pos=(-80, 0), components=[
        s.comp("Image", {"sprite": "Merge Coin", "raycastTarget": False})])
    _, price_text = s.text("Price", coin, "100", size=(160, 80), pos=(30, 0), font=48)
    ads, _ = s.ui("Ads", buy, size=(240, 120), pos=(70, 0), active=False)
    s.ui("VideoIcon", ads, size=(70, 70), pos=(-80, 0), components=[
        s.comp("Image", {"sprite": "Merge Video", "raycastTarget": False})])
    s.text("Free", ads, "FREE", size=(160, 80), pos=(30, 0), font=44)
    ui["fields"].update({"buyBtn": {"ref": button["id"]}, "buyTxt": {"ref": price_text}, "levelItem": {"ref": level_text},
                         "shopManager": {"ref": shop["id"]}, "gridManager": {"ref": grid["id"]},
                         "adsObj": {"ref": ads}, "coinObj": {"ref": coin}, "weaponIcon": {"ref": icon["id"]},
                         "buttonImg": {"ref": button_img["id"]}, "levelTierImg": {"ref": tier["id"]}})
    hand_ui, _ = s.ui("HandUI", buy, size=(110, 110), pos=(120, -70), components=[
        s.comp("Image", {"sprite": "Merge Hand", "raycastTarget": False})], active=False)

    trash_oid, trash_rect = s.ui("Trash", canvas, (0, 0), (0, 0), (160, 160), (130, 300), components=[
        s.comp("Image", {"sprite": "Merge Trash"}), trash])
    for o in s.objects:
        if o["id"] == trash_oid:
            o["layer"] = TRASH_UI_LAYER
    trash["fields"]["trashIconRect"] = {"ref": trash_rect}

    tutorial = s.comp("TutorialController", {"hand": {"ref": hand}, "handUI": {"ref": hand_ui},
                                             "gridManager": {"ref": grid["id"]}})
    s.obj("Tutorial", root, [tutorial])


def new_item_popup(s, parent):
    """The new-weapon popup, switched off, under `parent` (the gameplay dialogs); returns its component."""
    bg = s.comp("Image", {"color": [0, 0, 0, 0]})
    popup = s.comp("NewItemMergeUI")
    root, _ = s.stretch("UINewItemMerge", parent, [bg, popup], active=False)
    _, title = s.ui("Title", root, size=(800, 120), pos=(0, 420), components=[
        s.comp("Text", {"text": "NEW WEAPON!", "fontSize": 72, "alignment": 4, "color": [1, 0.85, 0.3, 1],
                        "raycastTarget": False})])
    item = s.comp("Image", {"sprite": icon_key(1), "raycastTarget": False})
    _, item_rect = s.ui("Item", root, size=(420, 420), pos=(0, 60), components=[item])
    close = s.comp("Button", {"interactable": True})
    close_oid, close_rect = s.ui("Close", root, size=(360, 130), pos=(0, -380), components=[
        s.comp("Image", {"sprite": "Merge Button"}), close])
    s.text("Text", close_oid, "OK", size=(300, 100), font=56)
    popup["fields"].update({"transforms": [{"ref": title}, {"ref": item_rect}, {"ref": close_rect}],
                            "closeBtn": {"ref": close["id"]}, "itemImg": {"ref": item["id"]},
                            "bgImg": {"ref": bg["id"]}})
    return popup


def main():
    sprites()
    materials()
    for level in range(1, LEVELS + 1):
        item_template(level)
    weapon_assets()
    content_doc.update_catalog(catalog, lambda key, entry: entry["path"].startswith(MERGE + "/"))


if __name__ == "__main__":
    main()
    import make_scenes
    make_scenes.gameplay()
    make_scenes.merge_weapon()
