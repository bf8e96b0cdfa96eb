#!/usr/bin/env python3
"""Writes the tycoon prototype's content: the "Tycoon" scene (content/scenes/Tycoon.json) with its map of
areas in two branches, the character and its on-screen joystick; the joystick's two images, the map's
materials and the character's animator under content/tycoon/; and their catalogue entries.

Run from the repository root: python3 tools/make_tycoon.py. The output is checked in; run this again
after changing it. Running it twice changes nothing.
"""
import json
import math
import os

from art_draw import Image, circle, polygon, ring
from look import rgba
from make_art import C, F, INK, styled
from make_scenes import Scene
import ui_kit as kit
import content_doc

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
OUT = "tycoon"
UI_LAYER = 5
CATALOG = {}  # key -> entry, written into content/catalog.json

# The map: (id, x, z, cost, next ids). The start lies against the south wall and opens two branches, one
# up each side wall; the first and last areas of each branch sit in the corners. A character pressed into
# the south wall or a corner stays inside that area, so a scripted walk buys it at any frame rate.
AREA_SIZE = 4.0
SOUTH, NORTH, SIDE = -6.4, 9.6, 7.0  # the walls' inner faces (SIDE on both sides of x = 0)
AREAS = [
    ("Start", 0.0, -4.4, 100, ["A1", "B1"]),
    ("A1", -5.0, -4.4, 200, ["A2"]),
    ("A2", -5.0, 1.6, 300, ["A3"]),
    ("A3", -5.0, 7.6, 400, []),
    ("B1", 5.0, -4.4, 200, ["B2"]),
    ("B2", 5.0, 1.6, 300, ["B3"]),
    ("B3", 5.0, 7.6, 400, []),
]
START_MONEY = 1000  # the Space key adds 100 more each press
CAMERA_PITCH = 60


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def asset(key, rel, data, kind="asset"):
    write_json(rel, data)
    CATALOG[key] = {"kind": kind, "path": rel}


# ---- the joystick's images

def joystick_base(s=256):
    img = Image(s, s)
    c = s / 2
    img.paint(F(s, s, circle(c, c, c - 4)), C("night", 0.45))
    img.paint(F(s, s, ring(c, c, c - 10, 5)), C("white", 0.85))
    # A chevron toward each direction.
    for k in range(4):
        a = k * math.pi / 2
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        tip, back, half = c - 24, c - 50, 18
        pts = [(c + ux * tip, c + uy * tip), (c + ux * back + vx * half, c + uy * back + vy * half),
               (c + ux * back - vx * half, c + uy * back - vy * half)]
        img.paint(F(s, s, polygon(pts)), C("white", 0.8))
    return img


def joystick_handle(s=128):
    img = Image(s, s)
    c = s / 2
    styled(img, F(s, s, circle(c, c - 3, c - 16)), C("blue"))
    img.paint(F(s, s, circle(c, c - 3, c - 40)), C("blue_dark", 0.35))
    return img


def sprites():
    for name, fn in (("joystick_base", joystick_base), ("joystick_handle", joystick_handle)):
        img = fn()
        base = OUT + "/ui/" + name
        os.makedirs(os.path.join(ROOT, OUT, "ui"), exist_ok=True)
        img.png(os.path.join(ROOT, base + ".png"))
        words = " ".join(w.capitalize() for w in name.split("_"))
        asset("Texture Tycoon " + words, base + ".texture.json",
              {"type": "Texture", "fields": {"width": img.w, "height": img.h, "file": base + ".png"}})
        asset("Sprite Tycoon " + words, base + ".json",
              {"type": "Sprite", "fields": {"texture": "Texture Tycoon " + words, "rect": [0, 0, img.w, img.h],
                                            "pivot": [0.5, 0.5], "pixelsPerUnit": 100}})


# ---- materials and the character's animator

MATERIALS = {
    "Ground": "grass", "Path": "grass_dark", "Locked": "grey_dark", "Buyable": "gold", "Unlocked": "green",
    "Wall": "stone", "Roof": "red_dark", "Door": "wood_dark", "Suit": "player", "Skin": "skin", "Ink": "ink",
    "Tree": "green_dark", "Trunk": "wood",
}


def material(name):
    return "Tycoon " + name + " Material"


def materials():
    for name, colour in MATERIALS.items():
        asset(material(name), OUT + "/materials/" + name + ".json",
              {"type": "Material", "fields": {"shader": "Lit", "color": rgba(colour)}})


def animator():
    """Idle breathes, Walk bobs: both move the character's Body child; the "Moving" flag switches."""
    def bob(rest, lift, length):
        return [{"path": "Body", "position": [{"time": 0, "value": [0, rest, 0]},
                                              {"time": length / 2, "value": [0, rest + lift, 0]},
                                              {"time": length, "value": [0, rest, 0]}]}]
    asset("Tycoon Idle", OUT + "/anim/Idle.json",
          {"type": "AnimationClip", "fields": {"length": 1.6, "frameRate": 30, "loop": True,
                                               "curves": bob(0, 0.04, 1.6)}})
    asset("Tycoon Walk", OUT + "/anim/Walk.json",
          {"type": "AnimationClip", "fields": {"length": 0.36, "frameRate": 30, "loop": True,
                                               "curves": bob(0, 0.14, 0.36)}})
    asset("Tycoon Character Controller", OUT + "/anim/Character.json", {"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Moving", "type": "Bool"}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Tycoon Idle"}, {"name": "Walk", "clip": "Tycoon Walk"}],
                    "transitions": [
                        {"from": "Idle", "to": "Walk", "duration": 0.1, "hasFixedDuration": True,
                         "conditions": [{"mode": "If", "parameter": "Moving"}]},
                        {"from": "Walk", "to": "Idle", "duration": 0.15, "hasFixedDuration": True,
                         "conditions": [{"mode": "IfNot", "parameter": "Moving"}]}]}]}})


# ---- the scene

class Map(Scene):
    def mesh(self, name, parent, mesh, mat, position=(0, 0, 0), scale=(1, 1, 1), rotation=(0, 0, 0),
             collider=None, tag="Untagged"):
        comps = [self.comp("MeshFilter", {"mesh": mesh}), self.comp("MeshRenderer", {"materials": [material(mat)]})]
        if collider:
            comps.append(collider)
        return self.obj(name, parent, comps, position=position, scale=scale, rotation=rotation, tag=tag)

    def tile(self, name, parent, mat, active):
        oid = self.obj(name, parent, active=active)
        self.mesh("Tile", oid, "Cube", mat, (0, 0.03, 0), (AREA_SIZE - 0.3, 0.06, AREA_SIZE - 0.3))
        return oid

    def house(self, parent, side):
        """A small house in the area's back corner toward the map's middle (`side` +1 or -1 along x), tagged
        "Building"; a tree in the other back corner."""
        house = self.obj("House", parent, [self.comp("BoxCollider", {"size": [1.3, 1.6, 1.2],
                                                                     "center": [0, 0.8, 0]})],
                         position=(1.1 * side, 0, 1.1), tag="Building")
        self.mesh("Walls", house, "Cube", "Wall", (0, 0.6, 0), (1.3, 1.2, 1.2))
        self.mesh("Roof", house, "Cube", "Roof", (0, 1.3, 0), (0.95, 0.95, 1.3), (0, 0, 45))
        self.mesh("Door", house, "Cube", "Door", (0, 0.4, -0.61), (0.4, 0.8, 0.04))
        self.mesh("Trunk", parent, "Cylinder", "Trunk", (-1.2 * side, 0.35, 1.2), (0.2, 0.35, 0.2))
        self.mesh("Crown", parent, "Sphere", "Tree", (-1.2 * side, 1.0, 1.2), (0.9, 0.9, 0.9))

    def cost_label(self, parent):
        """A world-space canvas over the area, tilted to face the camera, showing the cost."""
        rect = self.comp("RectTransform", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                           "sizeDelta": [300, 120], "anchoredPosition": [0, 0]})
        # The canvas's rect places it at its parent's origin: the pose goes on a plain parent.
        holder = self.obj("Cost", parent, position=(0, 0.9, -0.6), rotation=(CAMERA_PITCH, 0, 0),
                          scale=(0.01, 0.01, 0.01))
        canvas = self.obj("Label", holder, [rect, self.comp("Canvas", {"renderMode": 2})], layer=UI_LAYER)
        pill, _ = self.image("Pill", canvas, kit.sliced("pill"), size=(260, 100))
        self.image("Coin", pill, kit.icon("coin"), size=(72, 72), pos=(-80, 0))
        _, text = self.text("Text", pill, "0", size=(160, 90), pos=(30, 0),
                            style=kit.text("number", alignment=kit.MIDDLE_LEFT, size=56))
        return canvas, text

    def area(self, parent, area_id, x, z):
        trigger = self.comp("BoxCollider", {"isTrigger": True, "size": [AREA_SIZE, 2, AREA_SIZE],
                                            "center": [0, 1, 0]})
        unlockable = self.comp("Area::UnlockableArea", {"areaID": area_id})
        oid = self.obj("Area " + area_id, parent, [trigger, unlockable], position=(x, 0, z))
        locked = self.tile("Locked", oid, "Locked", True)
        buyable = self.tile("Buyable", oid, "Buyable", False)
        cost_canvas, cost_text = self.cost_label(buyable)
        unlocked = self.tile("Unlocked", oid, "Unlocked", False)
        self.house(unlocked, -1 if x > 0 else 1)
        unlockable["fields"].update({"lockedVisual": {"ref": locked}, "buyableVisual": {"ref": buyable},
                                     "unlockedVisual": {"ref": unlocked}, "costTxt": {"ref": cost_text}})
        return unlockable

    def character(self, joystick, position):
        cc = self.comp("CharacterController", {"radius": 0.35, "height": 1.5, "center": [0, 0.75, 0]})
        movement = self.comp("Player::PlayerMovement", {"characterController": {"ref": cc["id"]}})
        anim = self.comp("Animator", {"controller": "Tycoon Character Controller"})
        animation = self.comp("Player::PlayerAnimation", {"animator": {"ref": anim["id"]}})
        collider = self.comp("Player::PlayerCollider")
        controller = self.comp("Player::PlayerController", {
            "joystick": {"ref": joystick}, "playerMovement": {"ref": movement["id"]},
            "playerAnimation": {"ref": animation["id"]}, "playerCollider": {"ref": collider["id"]}})
        player = self.obj("Player", 0, [cc, movement, anim, animation, collider, controller], tag="Player",
                          position=position)
        body = self.obj("Body", player)
        self.mesh("Suit", body, "Capsule", "Suit", (0, 0.55, 0), (0.6, 0.45, 0.5))
        self.mesh("Head", body, "Sphere", "Skin", (0, 1.2, 0), (0.5, 0.5, 0.5))
        for side in (-1, 1):
            self.mesh("Eye", body, "Sphere", "Ink", (0.1 * side, 1.25, 0.22), (0.08, 0.1, 0.05))
        return player

    def hud(self):
        canvas, _ = self.canvas("Canvas")
        joystick = self.comp("Joystick", {"handleRange": 0.8})
        base, base_rect = self.ui("Joystick", canvas, (0.5, 0), (0.5, 0), (360, 360), (0, 280), components=[
            self.comp("Image", {"sprite": "Sprite Tycoon Joystick Base", "color": [1, 1, 1, 1]}), joystick])
        _, handle_rect = self.ui("Handle", base, size=(160, 160), components=[
            self.comp("Image", {"sprite": "Sprite Tycoon Joystick Handle", "color": [1, 1, 1, 1],
                                "raycastTarget": False})])
        joystick["fields"].update({"background": {"ref": base_rect}, "handle": {"ref": handle_rect}})
        hint, _ = self.image("Hint", canvas, kit.sliced("toast"), anchor=(0.5, kit.TOP), size=(900, 110),
                             pos=(0, -80), pivot=(0.5, 1))
        self.text("Text", hint, "Stand on a gold area to buy it \u00b7 Space: +100", size=(860, 100),
                  style=kit.text("small", display=False))
        return joystick["id"]


def scene():
    s = Map()
    manager = s.comp("Manager::TycoonManager")
    money = s.comp("Manager::CurrencyManager", {"CurrentMoney": START_MONEY})
    s.obj("Tycoon", components=[manager, money])
    s.obj("Main Camera", components=[s.comp("Camera", {"fieldOfView": 60, "clearFlags": 2,
                                                       "backgroundColor": rgba("sky"), "farClipPlane": 100})],
          position=(0, 24, -13.5), rotation=(CAMERA_PITCH, 0, 0), tag="MainCamera")
    s.obj("Sun", components=[s.comp("Light", {"type": 1, "intensity": 1})], rotation=(50, -30, 0))
    world = s.obj("Map")
    middle = (SOUTH + NORTH) / 2
    s.mesh("Ground", world, "Cube", "Ground", (0, -0.5, middle), (24, 1, 36),
           collider=s.comp("BoxCollider", {"size": [1, 1, 1]}))
    # Low walls round the playable part, so the character never walks off the ground.
    length, width = NORTH - SOUTH + 1.2, 2 * SIDE + 1.2
    for name, pos, size in (("Wall West", (-SIDE - 0.3, 0.4, middle), (0.6, 0.8, length)),
                            ("Wall East", (SIDE + 0.3, 0.4, middle), (0.6, 0.8, length)),
                            ("Wall South", (0, 0.4, SOUTH - 0.3), (width, 0.8, 0.6)),
                            ("Wall North", (0, 0.4, NORTH + 0.3), (width, 0.8, 0.6))):
        s.mesh(name, world, "Cube", "Wall", pos, size, collider=s.comp("BoxCollider", {"size": [1, 1, 1]}))
    # Paths between linked areas.
    by_id = {a[0]: a for a in AREAS}
    for area_id, x, z, _, nexts in AREAS:
        for n in nexts:
            nx, nz = by_id[n][1], by_id[n][2]
            length = math.hypot(nx - x, nz - z)
            yaw = math.degrees(math.atan2(nx - x, nz - z))
            s.mesh("Path %s-%s" % (area_id, n), world, "Cube", "Path", ((x + nx) / 2, 0.01, (z + nz) / 2),
                   (1.2, 0.02, length), (0, round(yaw, 3), 0))
    areas = {}
    for area_id, x, z, cost, _ in AREAS:
        areas[area_id] = s.area(world, area_id, x, z)
        areas[area_id]["fields"]["cost"] = cost
    for area_id, _, _, _, nexts in AREAS:
        areas[area_id]["fields"]["nextAreas"] = [{"ref": areas[n]["id"]} for n in nexts]
    manager["fields"].update({"startingAreas": [{"ref": areas["Start"]["id"]}],
                              "allAreas": [{"ref": areas[a[0]]["id"]} for a in AREAS]})
    joystick = s.hud()
    s.character(joystick, (0, 0, 0.5))
    s.obj("EventSystem", components=[s.comp("EventSystem")])
    s.write("Tycoon.json")
    CATALOG["Tycoon"] = {"kind": "scene", "path": "scenes/Tycoon.json"}


if __name__ == "__main__":
    sprites()
    materials()
    animator()
    scene()
    content_doc.update_catalog(CATALOG)
