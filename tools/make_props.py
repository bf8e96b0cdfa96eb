#!/usr/bin/env python3
"""Dresses the shipped levels 1 to 3 with props and writes the bot arena.

Props: a cart driving a loop on the upper floor with a chain jiggling from its mast, explosive barrels
beside a stack of resting crates, a glass pane that shatters, doves that fly off when a body hits them,
footsteps on the player, and floors that pick one texture per level. Their sounds, floor textures, dove
clips and hit effects are made here; the models come from make_models.py. The in-hand weapons' hit
effect ("Hit Fx", named by make_combat.py) returns itself to the simple pool.

The bot arena ("BotArena") is a level scene whose level controller is never started: the player's
auto-play controller walks from bot to bot (plain, ranged, boss) until every bot is dead.

Run after make_levels.py (it edits that script's level documents and is a fixed point on them):
python3 tools/make_props.py
"""
import json
import math
import os
import random

from art_draw import Image
from content_doc import Doc
from look import rgb
from make_levels import Level, UPPER_Y
import make_sounds as snd
import content_doc

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PROPS = "props"
OUT = os.path.join(ROOT, PROPS)
entries = {}

STEPS = ["Prop Step 1", "Prop Step 2", "Prop Step 3"]
GROUNDS = ["Prop Ground Stone", "Prop Ground Wood", "Prop Ground Grass"]
PROPS_ROOT = "Props"


def ref(i):
    return {"ref": i}


def write_json(rel, doc, kind="asset", key=None, indent=1):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=indent, ensure_ascii=False)
        f.write("\n")
    if key:
        entries[key] = {"kind": kind, "path": PROPS + "/" + rel}


# ---- sounds

def step(variant):
    rng = 400 + variant
    thud = snd.envelope(snd.osc("sine", 110 + 15 * variant, 0.09, sweep_to=60), attack=0.001, decay=0.02,
                        release=0.01)
    scuff = snd.envelope(snd.lowpass(snd.noise(0.08, rng), 1200 + 300 * variant), attack=0.001, decay=0.015,
                         release=0.01)
    return snd.normalize(snd.mix((0, 0.8, thud), (0, 0.7, scuff)), 0.45)


def glass_break():
    layers = [(0, 0.6, snd.envelope(snd.highpass(snd.noise(0.5, 500), 2500), attack=0.0005, decay=0.12,
                                    release=0.05))]
    r = random.Random(501)
    for i in range(9):
        f = r.uniform(2500, 6500)
        layers.append((r.uniform(0, 0.25), 0.3,
                       snd.envelope(snd.osc("sine", f, 0.25), attack=0.0005, decay=0.05, release=0.02)))
    return snd.normalize(snd.mix(*layers), 0.7)


def blast():
    boom = snd.envelope(snd.osc("sine", 90, 0.8, sweep_to=30), attack=0.002, decay=0.25, release=0.05)
    rumble = snd.envelope(snd.lowpass(snd.noise(0.9, 502), lambda i: 2500.0 * math.exp(-i / (0.15 * snd.RATE)) + 150),
                          attack=0.001, decay=0.3, release=0.05)
    return snd.normalize(snd.mix((0, 1.0, boom), (0, 0.9, rumble)), 0.85)


def sounds():
    made = [(STEPS[i], "step_%d" % (i + 1), lambda i=i: step(i)) for i in range(3)]
    made += [("Prop Glass Break", "glass_break", glass_break), ("Prop Blast", "blast", blast)]
    for key, stem, make in made:
        os.makedirs(os.path.join(OUT, "sounds"), exist_ok=True)
        snd.write_wav(os.path.join(OUT, "sounds", stem + ".wav"), make())
        write_json("sounds/%s.json" % stem, {"type": "AudioClip", "fields": {"file": "%s/sounds/%s.wav" % (PROPS, stem)}},
                   key=key)


# ---- floor textures, materials, effects, dove clips

def tile_png(rel, base, line, kind):
    n = 64
    img = Image(n, n)
    r = random.Random(rel)
    b = list(rgb(base))
    l = list(rgb(line))
    for y in range(n):
        for x in range(n):
            if kind == "stone":
                edge = x % 32 < 2 or (y + (16 if x >= 32 else 0)) % 32 < 2
            elif kind == "wood":
                edge = y % 16 < 1 or (x + 21 * (y // 16)) % 64 < 1
            else:
                edge = False
            c = l if edge else b
            shade = 1.0 + r.uniform(-0.05, 0.05)
            img.px[y * n + x] = [min(1.0, c[0] * shade), min(1.0, c[1] * shade), min(1.0, c[2] * shade), 1.0]
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.png(path)


def looks():
    for key, stem, base, line, kind in (("Prop Ground Stone", "ground_stone", "stone", "stone_dark", "stone"),
                                        ("Prop Ground Wood", "ground_wood", "wood", "wood_dark", "wood"),
                                        ("Prop Ground Grass", "ground_grass", "grass", "grass", "grass")):
        tile_png("textures/%s.png" % stem, base, line, kind)
        write_json("textures/%s.json" % stem, {"type": "Texture", "fields": {
            "width": 64, "height": 64, "file": "%s/textures/%s.png" % (PROPS, stem)}}, key=key)
    write_json("materials/Ground.json", {"type": "Material", "fields": {
        "shader": "Lit", "color": [1, 1, 1, 1], "mainTexture": GROUNDS[0]}}, key="Prop Ground")
    write_json("materials/Chain.json", {"type": "Material", "fields": {
        "shader": "Lit", "color": [round(c, 4) for c in rgb("steel_dark")] + [1]}}, key="Prop Chain")
    write_json("materials/Frame.json", {"type": "Material", "fields": {
        "shader": "Lit", "color": [round(c, 4) for c in rgb("wood_dark")] + [1]}}, key="Prop Frame")
    write_json("materials/Fx.json", {"type": "Material", "fields": {
        "shader": "Particles/Unlit", "color": [1, 1, 1, 1], "floats": {"_Surface": 1}}}, key="Prop Fx")

    for key, stem, color, count, speed, size, life in (
            ("Hit Fx", "HitFx", [1, 0.85, 0.35, 1], 10, 3, 0.12, 0.3),
            ("Blast Fx", "BlastFx", [1, 0.55, 0.2, 1], 40, 7, 0.45, 0.6)):
        d = Doc()
        d.obj(stem, 0, [
            d.comp("ParticleSystem", {
                "main": {"duration": 0.2, "loop": False, "startLifetime": {"constant": life},
                         "startSpeed": {"mode": 1, "constantMin": speed * 0.5, "constantMax": speed},
                         "startSize": {"constant": size}, "startColor": color, "gravityModifier": 0.5,
                         "simulationSpace": 1, "playOnAwake": True, "stopAction": 3},
                "emission": {"enabled": True, "rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "count": count}]},
                "sizeOverLifetime": {"enabled": True, "size": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}}),
            d.comp("ParticleSystemRenderer", {"materials": ["Prop Fx"]}),
            d.comp("AutoDisposeHitFx")])
        write_json("templates/%s.json" % stem, {"objects": d.objects}, kind="template", key=key)

    def clip(stem, key, length, keys):
        write_json("anim/%s.json" % stem, {"type": "AnimationClip", "fields": {
            "length": length, "loop": True,
            "curves": [{"path": "Body", "position": [{"time": t, "value": v} for t, v in keys]}]}}, key=key)
    clip("DoveIdle", "Prop Dove Idle", 1.2, [(0, [0, 0, 0]), (0.6, [0, 0.015, 0]), (1.2, [0, 0, 0])])
    clip("DovePeck", "Prop Dove Peck", 0.6, [(0, [0, 0, 0]), (0.15, [0, -0.08, 0.06]), (0.3, [0, 0, 0]),
                                            (0.45, [0, -0.08, 0.06]), (0.6, [0, 0, 0])])
    clip("DoveFly", "Prop Dove Fly", 0.2, [(0, [0, 0, 0]), (0.1, [0, 0.06, 0]), (0.2, [0, 0, 0])])
    write_json("anim/DoveAnimator.json", {"type": "AnimatorController", "fields": {"layers": [{
        "name": "Base Layer", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Prop Dove Idle"}, {"name": "Peck", "clip": "Prop Dove Peck"},
                   {"name": "Fly", "clip": "Prop Dove Fly"}]}]}}, key="Prop Dove Animator")


# ---- props placed in a level document

def model(d, name, parent, key, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), active=True):
    return d.obj(name, parent, [d.comp("MeshFilter", {"mesh": key + "#mesh0.0"}),
                                d.comp("MeshRenderer", {"materials": [key + "#material0"]})],
                 position=position, rotation=rotation, scale=scale, active=active)


def cube(d, name, parent, material, position, scale, rotation=(0, 0, 0)):
    return d.obj(name, parent, [d.comp("MeshFilter", {"mesh": "Cube"}),
                                d.comp("MeshRenderer", {"materials": [material]})],
                 position=position, rotation=rotation, scale=scale)


def add(d, oid, component):
    next(o for o in d.objects if o["id"] == oid)["components"].append(component)
    return component


def cart(d, parent, loop, links=3):
    """A cart on a closed loop of (x, y, z) waypoints, a chain jiggling from its mast."""
    waypoints = [d.obj("Waypoint %d" % (i + 1), parent, position=p) for i, p in enumerate(loop)]
    start = loop[0]
    oid = d.obj("Cart", parent, position=start)
    model(d, "Cart Model", oid, "Model Cart")
    cube(d, "Mast", oid, "Prop Frame", (0, 1.3, -0.6), (0.08, 0.9, 0.08))
    cube(d, "Arm", oid, "Prop Frame", (0, 1.72, -0.75), (0.06, 0.06, 0.4))
    anchor_local = (0, 1.7, -0.92)
    anchor = d.obj("Chain Anchor", oid, position=anchor_local)
    add(d, oid, d.comp("AutoCartController", {"waypoints": [ref(w) for w in waypoints], "speed": 1.5,
                                              "rotationSpeed": 4, "stopDistance": 0.6, "currentIndex": 1}))
    bones = [anchor]
    top = (start[0] + anchor_local[0], start[1] + anchor_local[1], start[2] + anchor_local[2])
    for i in range(links):
        link = d.obj("Chain Link %d" % (i + 1), parent, position=(top[0], top[1] - 0.26 * (i + 1), top[2]))
        cube(d, "Link Mesh", link, "Prop Chain", (0, 0.13, 0), (0.05, 0.24, 0.05) if i % 2 == 0 else (0.09, 0.24, 0.03))
        add(d, link, d.comp("JiggleNode", {"target": ref(bones[-1]), "stiffness": 150, "damping": 15,
                                           "localOffset": [0, -0.26, 0], "localRotationOffset": [0, 0, 0, 1]}))
        bones.append(link)
    add(d, oid, d.comp("JiggleManager", {"stiffness": 150, "damping": 15, "boneChain": [ref(b) for b in bones]}))


def barrel(d, parent, at):
    collider = d.comp("BoxCollider", {"size": [0.64, 0.9, 0.64], "center": [0, 0.45, 0]})
    oid = d.obj("Explosive Barrel", parent, [collider], position=at)
    visual = model(d, "Barrel Model", oid, "Model Barrel Explosive")
    add(d, oid, d.comp("ExplosiveBarrel", {"explosionRadius": 5, "explosionForce": 700, "fxPrefab": "Blast Fx",
                                           "barrelVisual": ref(visual), "collider": ref(collider["id"])}))


def crates(d, parent, at):
    """Three crates stacked against each other, resting until something hits them."""
    oid = d.obj("Crate Stack", parent, position=at)
    bodies = []
    for i, (x, y, z) in enumerate(((0, 0.3, 0.35), (0, 0.3, -0.35), (0, 0.9, 0))):
        body = d.comp("Rigidbody", {"mass": 2})
        d_id = d.obj("Crate %d" % (i + 1), oid, [d.comp("BoxCollider", {"size": [0.6, 0.6, 0.6], "center": [0, 0.3, 0]}), body],
                     position=(x, y - 0.3, z))
        model(d, "Crate Model", d_id, "Model Crate Small")
        bodies.append(ref(body["id"]))
    add(d, oid, d.comp("CommonProp", {"rigidbodies": bodies}))


def glass_pane(d, parent, at, yaw):
    oid = d.obj("Glass Pane", parent, position=at, rotation=(0, yaw, 0))
    for side in (-1, 1):
        cube(d, "Post", oid, "Prop Frame", (side * 0.66, 0.9, 0), (0.12, 1.8, 0.12))
    frame = cube(d, "Upper Frame", oid, "Prop Frame", (0, 1.75, 0), (1.44, 0.12, 0.12))
    broken = model(d, "Broken Glass", oid, "Model Glass Broken", active=False)
    collider = d.comp("BoxCollider", {"size": [1.2, 1.6, 0.06], "center": [0, 0.8, 0]})
    renderer = d.comp("MeshRenderer", {"materials": ["Model Glass#material0"]})
    pane = d.obj("Pane", oid, [d.comp("MeshFilter", {"mesh": "Model Glass#mesh0.0"}), renderer, collider])
    add(d, pane, d.comp("CommonGlass", {"brokenGlass": ref(broken), "upperFrame": ref(frame),
                                        "glassCol": ref(collider["id"]), "glass": ref(renderer["id"]),
                                        "sounds": ["Prop Glass Break"]}))


def doves(d, parent, spots):
    for i, (at, yaw) in enumerate(spots):
        anim = d.comp("Animator", {"controller": "Prop Dove Animator"})
        col = d.comp("SphereCollider", {"isTrigger": True, "radius": 1.0, "center": [0, 0.25, 0]})
        rb = d.comp("Rigidbody", {"isKinematic": True, "useGravity": False})
        oid = d.obj("Dove %d" % (i + 1), parent, [anim, col, rb], position=at, rotation=(0, yaw, 0))
        body = d.obj("Body", oid)
        model(d, "Dove Model", body, "Model Dove")
        add(d, oid, d.comp("DoveController", {"anim": ref(anim["id"]), "col": ref(col["id"]), "rb": ref(rb["id"]),
                                              "minIdleTime": 1, "maxIdleTime": 3, "transitionDuration": 0.25,
                                              "speed": 4}))


def ground_and_steps(d):
    """Floors take the level's texture; the player's unit gets footsteps."""
    for o in d.objects:
        if o["name"] in ("Upper Floor Mesh", "Ground Floor Mesh"):
            for c in o["components"]:
                if c["type"] == "MeshRenderer":
                    c["fields"]["materials"] = ["Prop Ground"]
            if not any(c["type"] == "GroundTextureController" for c in o["components"]):
                o["components"].append(d.comp("GroundTextureController", {"textureList": GROUNDS,
                                                                          "tilingMultiplier": [0.25, 0.25]}))
        if o["name"] == "Player" and any(c["type"] == "UnitController" for c in o["components"]):
            if not any(c["type"] == "FootstepGenerator" for c in o["components"]):
                o["components"].append(d.comp("FootstepGenerator", {"footstepSounds": STEPS, "stepInterval": 0.45}))


# Level 1 has each prop on the upper floor, in view from where the player starts; its ground floor and
# the other levels have a few more. Props stay off the walking line (x between -2 and 2).
LEVEL_PROPS = {
    1: lambda d, p: (cart(d, p, [(4, UPPER_Y, -7), (5, UPPER_Y, -5), (5, UPPER_Y, -1), (4, UPPER_Y, 1),
                                 (3, UPPER_Y, -1), (3, UPPER_Y, -5)]),
                     barrel(d, p, (-4.2, UPPER_Y, -3)), crates(d, p, (-4.6, UPPER_Y, -5.2)),
                     glass_pane(d, p, (-5.2, UPPER_Y, 1.5), 90),
                     doves(d, p, [((-2.4, UPPER_Y, -6), 30), ((-2.9, UPPER_Y, -5.1), -60), ((2.4, UPPER_Y, 3.4), 160)]),
                     barrel(d, p, (-4.5, 0, 14)), crates(d, p, (-4.6, 0, 11.6)),
                     doves(d, p, [((-2.6, 0, 18), 30), ((2.7, 0, 18.6), 160)])),
    2: lambda d, p: (barrel(d, p, (4.6, 0, 12)), barrel(d, p, (-4.6, 0, 30)), crates(d, p, (4.6, 0, 14.2)),
                     doves(d, p, [((-4, UPPER_Y, 0), 90), ((-4.6, UPPER_Y, 1.2), 200)])),
    3: lambda d, p: (glass_pane(d, p, (-5.2, 0, 16), 90), crates(d, p, (4.6, 0, 10)),
                     doves(d, p, [((3.5, 0, 31), 0), ((4.2, 0, 32), 120)])),
}


def dress_level(number):
    path = os.path.join(ROOT, "scenes", "levels", "Level_%d.json" % number)
    with open(path) as f:
        objects = json.load(f)["objects"]
    # Drop what an earlier run placed, so a second run writes the same document.
    gone = {o["id"] for o in objects if o["name"] == PROPS_ROOT}
    changed = True
    while changed:
        changed = False
        for o in objects:
            if o["id"] not in gone and o.get("parent") in gone:
                gone.add(o["id"])
                changed = True
    objects = [o for o in objects if o["id"] not in gone]
    for o in objects:  # and the components an earlier run added to the floors and the player
        o["components"] = [c for c in o["components"] if c["type"] not in ("GroundTextureController", "FootstepGenerator")]
    d = Doc()
    d.objects = objects
    d.next_id = 1 + max(max([o["id"]] + [c["id"] for c in o["components"] if "id" in c]) for o in objects)
    ground_and_steps(d)
    root = next(o["id"] for o in objects if not o.get("parent"))
    props = d.obj(PROPS_ROOT, root)
    LEVEL_PROPS[number](d, props)
    with open(path, "w") as f:
        json.dump({"objects": d.objects}, f, indent=1)
        f.write("\n")


# ---- the bot arena

def copy_template(d, rel, parent, name, position, rotation=(0, 0, 0), scale=(1, 1, 1)):
    """Copies a unit template into the document; answers the new ids by the template's, and its root."""
    with open(os.path.join(ROOT, "units", "templates", rel)) as f:
        template = json.load(f)["objects"]
    root, remap, _ = d.place(template, parent, name, position, rotation, scale)
    return remap, root


def component_of(d, type_name, root):
    """The id of the first component of `type_name` on `root` or below it."""
    below = {root}
    for o in d.objects:
        if o.get("parent") in below:
            below.add(o["id"])
    for o in d.objects:
        if o["id"] in below:
            for c in o["components"]:
                if c["type"] == type_name:
                    return c["id"]
    return None


def bot_arena():
    d = Level()
    root = d.obj("BotArena")
    d.box("Arena Ground", root, (0, -0.5, 0), (20, 1, 24), "Prop Ground")
    ground = next(o for o in d.objects if o["name"] == "Arena Ground Mesh")
    ground["components"].append(d.comp("GroundTextureController", {"textureList": GROUNDS,
                                                                   "tilingMultiplier": [0.25, 0.25]}))
    for side in (-1, 1):
        d.box("Wall %d" % (side + 2), root, (side * 10.25, 1, 0), (0.5, 2, 24), "Arena Wall", walkable=False,
              obstacle=True)
        d.box("Wall %d" % (side + 3), root, (0, 1, side * 12.25), (21, 2, 0.5), "Arena Wall", walkable=False,
              obstacle=True)
    player = d.player(root, (0, 0, -9))
    player_root = next(o["id"] for o in d.objects if o["name"] == "Player" and o["parent"] == root)
    bots = []
    for name, rel, kind, at, scale in (("Bot Plain", "EnemyMelee.json", "BotController", (-3, 0, -1), 1),
                                       ("Bot Ranged", "EnemyRanged.json", "RangedBotController", (4, 0, 4), 1),
                                       ("Bot Boss", "EnemyMelee.json", "BossBotController", (-2, 0, 9), 1.4)):
        _, unit_root = copy_template(d, rel, root, name, at, rotation=(0, 180, 0), scale=(scale, scale, scale))
        unit = component_of(d, "UnitController", unit_root)
        add(d, unit_root, d.comp(kind, {"unit": ref(unit), "engageDistance": 6}))
        bots.append(ref(unit))
    floor = d.comp("FloorController", {"enemies": bots, "enemiesData": []})
    d.obj("Floor 1", root, [floor])
    controller = d.level_controller(root, [floor["id"]], player)
    add(d, player_root, d.comp("AutoPlayerController", {
        "unit": ref(player), "levelController": ref(controller["id"]),
        "cameraController": ref(component_of(d, "CameraController", player_root)),
        "agent": ref(component_of(d, "NavMeshAgent", player_root)), "delayBetweenTargets": 1.5}))
    add(d, player_root, d.comp("FootstepGenerator", {"footstepSounds": STEPS, "stepInterval": 0.45}))
    d.sun(root)
    write_json("scenes/BotArena.json", {"objects": d.objects}, kind="scene", key="BotArena")


if __name__ == "__main__":
    sounds()
    looks()
    for n in (1, 2, 3):
        dress_level(n)
    bot_arena()
    content_doc.update_catalog(entries, lambda key, entry: entry["path"].startswith(PROPS + "/"))
