#!/usr/bin/env python3
"""Makes the shooting weapons of the chain: the playing-card models, the card shots (one flies straight,
carried by physics, two bend to a side on their way) and, on the in-hand templates of the SHOOTERS
levels, the hand shooter with its fire point and the card cycle with the card shown in the hand.

Run after tools/make_combat.py (which writes the in-hand templates afresh); running it again changes
nothing. Run from anywhere: python3 tools/make_shooter.py
"""
import json
import os

import make_models as models
from content_doc import Doc
import content_doc

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
CARDS = "combat/cards"
SHOTS = "combat/shots"
WEAPON_LAYER = 12  # the player's weapon: nothing the player's own weapon or the enemies aim at
SHOOTERS = (6, 9, 10)

# Shot kind: (suit, its colour, flight). The hand shows the card of the kind thrown next.
KINDS = [("Spade", "ink", "straight"), ("Heart", "red", "curve"), ("Diamond", "gold_dark", "curve")]
CARD_SIZE = (0.3, 0.42, 0.02)

HEART = [(0, -0.13), (0.12, 0.0), (0.1, 0.08), (0.05, 0.1), (0, 0.06), (-0.05, 0.1), (-0.1, 0.08), (-0.12, 0)]
SUITS = {
    # The heart upside down, its outline turned back to counter-clockwise from the tip.
    "Spade": [(0, 0.13)] + [(x, -y) for x, y in reversed(HEART[1:])],
    "Heart": HEART,
    "Diamond": [(0, 0.14), (-0.1, 0), (0, -0.14), (0.1, 0)],
}

catalog = {}


def ref(i):
    return {"ref": i}


def card_key(suit):
    return "Model Card %s" % suit


def shot_key(suit):
    return "Shot Card %s" % suit


def cards():
    """A cream card with its suit through both faces and a pip in two corners."""
    models.MODELS = CARDS
    for suit, colour, _ in KINDS:
        m = models.Mesh()
        w, h, t = CARD_SIZE
        models.box(m, (w, h, t), (0, 0, 0), models.col("cream"))
        models.box(m, (w * 0.86, h * 0.9, t * 1.2), (0, 0, 0), models.col("sand"))
        k = 0.8
        pips = [(x * k, y * k) for x, y in SUITS[suit]]
        models.prism(m, [(x, y) for x, y in pips], t * 1.6, (0, 0, 0), models.col(colour))
        if suit == "Spade":
            models.box(m, (0.03, 0.07, t * 1.6), (0, -0.11, 0), models.col(colour))
        for cx, cy in ((-w * 0.32, h * 0.36), (w * 0.32, -h * 0.36)):
            models.prism(m, [(cx + x * 0.25, cy + y * 0.25) for x, y in SUITS[suit]], t * 1.6, (0, 0, 0),
                         models.col(colour))
        rel = "card_%s.gltf" % suit.lower()
        models.write_gltf(rel, card_key(suit), m)
        catalog[card_key(suit)] = {"kind": "template", "path": CARDS + "/" + rel}


def shots():
    for suit, _, flight in KINDS:
        d = Doc()
        if flight == "straight":
            movement = d.comp("StraightMovement", {"speed": 30, "isLookAt": True})
            body = d.comp("Rigidbody", {"mass": 0.1, "isKinematic": False, "useGravity": False})
        else:
            movement = d.comp("CurveMovement", {"speed": 24, "curveOffset": 2.5, "randomDirection": True})
            body = d.comp("Rigidbody", {"mass": 0.1, "isKinematic": True, "useGravity": False})
        shot = d.comp("PlayerProjectile", {"movement": ref(movement["id"]), "isDestroy": True})
        comps = [shot, movement, body, d.comp("SphereCollider", {"isTrigger": True, "radius": 0.3})]
        root = d.obj(shot_key(suit), 0, comps, layer=WEAPON_LAYER)
        # A straight shot is carried by physics, which needs a solid shape on its body.
        if flight == "straight":
            d.obj("Body", root, [d.comp("SphereCollider", {"radius": 0.05})], layer=WEAPON_LAYER)
        d.obj("Card", root, [d.comp("MeshFilter", {"mesh": card_key(suit) + "#mesh0.0"}),
                             d.comp("MeshRenderer", {"materials": [card_key(suit) + "#material0"]})],
              layer=WEAPON_LAYER, rotation=(30, 0, 0), scale=(1.4, 1.4, 1.4))
        rel = "Shot%s.json" % suit
        path = os.path.join(CONTENT, SHOTS, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump({"objects": d.objects}, f, indent=1)
            f.write("\n")
        catalog[shot_key(suit)] = {"kind": "template", "path": SHOTS + "/" + rel}


def arm_shooter(level):
    """Adds the shooter to an in-hand template; parts an earlier run added are replaced."""
    path = os.path.join(CONTENT, "combat", "weapons", "WeaponInHand%d.json" % level)
    with open(path) as f:
        objects = json.load(f)["objects"]
    objects = [o for o in objects if o["name"] not in ("Card", "FirePoint")]
    root = objects[0]
    root["components"] = [c for c in root["components"] if c["type"] not in ("HandShooter", "CardChange")]
    d = Doc()
    d.objects = objects
    d.next_id = 1 + max([o["id"] for o in objects] + [c["id"] for o in objects for c in o["components"]])
    # The card sits beside the grip, facing the camera; the shots leave from just before it.
    filter_ = d.comp("MeshFilter", {"mesh": card_key(KINDS[0][0]) + "#mesh0.0"})
    card = d.obj("Card", root["id"], [filter_, d.comp("MeshRenderer", {"materials": [card_key(KINDS[0][0]) +
                                                                                      "#material0"]})],
                 layer=WEAPON_LAYER, position=(-0.16, 0.1, 0.05), rotation=(50, 0, 20), scale=(0.5, 0.5, 0.5))
    fire = d.obj("FirePoint", root["id"], layer=WEAPON_LAYER, position=(-0.16, 0.1, 0.4))
    shooter = d.comp("HandShooter", {"firePoint": ref(fire), "baseonFirePoint": False,
                                     "bulletPrefab": shot_key(KINDS[0][0]), "weaponDatabase": "WeaponDatabase",
                                     "decord": ref(card), "shootThreshold": 1500, "shootCooldown": 0.5})
    change = d.comp("CardChange", {"owner": ref(shooter["id"]), "bullets": [shot_key(s) for s, _, _ in KINDS],
                                   "cardMesh": ref(filter_["id"]),
                                   "cardMeshs": [card_key(s) + "#mesh0.0" for s, _, _ in KINDS]})
    root["components"] += [shooter, change]
    with open(path, "w") as f:
        json.dump({"objects": d.objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    cards()
    shots()
    for lvl in SHOOTERS:
        arm_shooter(lvl)
    content_doc.update_catalog(catalog, lambda key, entry: entry["path"].startswith((CARDS + "/", SHOTS + "/")))
