#!/usr/bin/env python3
"""Writes the boss levels 4, 8 and 12 and what their bosses need: the boss template with its animator
and hurt clips, the boss-room camera's clips, the praise icons and the enemy counter's icon, and the
in-level pieces of the gameplay scene (the enemy counter, the kill praise, the finisher choice and the
boss-defeated notice; tools/make_scenes.py places them through gameplay_pieces below).

Each boss level is an upper floor with a glass pane, a glass fall to the ground floor and regular
enemies on both, a wall with a door, and behind the last door the boss room: the boss, the stand point
the player walks to, the two finisher weapons, the room's camera rig with one action clip per step, its
progress bar and tap hint. Level 12 has a second door and one more floor of regular enemies before the
boss. The level geometry comes from tools/make_levels.py's helpers; run tools/make_units.py first when
the enemy templates change.

Run from the repository root: python3 tools/make_bosses.py. The documents are checked in; run this again
after changing it.
"""
import json
import math
import os

import make_art
import make_levels
import make_scenes
import ui_kit as kit
from art_draw import Image, circle, polygon, round_rect, star_points
from make_levels import MELEE, RANGED, UPPER_Y, ref
import content_doc

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
BOSSES = "bosses"
UI_LAYER = 5
STEPS = 10  # taps to fill a boss's bar

catalog = {}


def write(rel, doc, key=None, kind="asset"):
    path = os.path.join(CONTENT, BOSSES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    if key:
        catalog[key] = {"kind": kind, "path": BOSSES + "/" + rel}


def asset(rel, key, type_name, fields):
    write(rel, {"type": type_name, "fields": fields}, key)


def keys(path, times_values, channel="position"):
    return {"path": path, channel: [{"time": t, "value": list(v)} for t, v in times_values]}


def event(time, name):
    return {"time": time, "functionName": name}


# ---- stats, clips and controllers

def stats():
    asset("stats/StatsBoss.json", "Stats Boss", "UnitStatsSO", {
        "maxHp": 400, "damage": 0, "moveSpeed": 0, "rotateSpeed": 6, "attackDelay": 1.2, "rangeAttackDelay": 0,
        "attackRadius": 2, "detectRadius": 5})


# Each blow: the boss is knocked back and tilted, then comes halfway back. (push, tilt, sideways)
BLOWS = [((0, 0, 0.5), (-18, 0, 0), 0), ((0.3, 0, 0.3), (0, 0, 20), 1), ((-0.3, 0, 0.3), (0, 0, -20), -1),
         ((0, -0.2, 0.6), (-30, 0, 0), 0), ((0.4, 0, 0.2), (-10, 0, 25), 1), ((-0.4, 0, 0.2), (-10, 0, -25), -1),
         ((0, 0.3, 0.4), (20, 0, 0), 0), ((0, -0.3, 0.7), (-40, 0, 0), 0), ((0.5, 0, 0.5), (-20, 0, 30), 1),
         ((0, -0.6, 1.2), (-70, 0, 0), 0)]


def hurt_clip(i, extra_events):
    push, tilt, side = BLOWS[i % len(BLOWS)]
    half = tuple(v * 0.4 for v in push)
    arm = (0, 0, 60 * (side or 1))
    final = i == len(BLOWS) - 1
    rest_push = push if final else half
    rest_tilt = tilt if final else tuple(v * 0.3 for v in tilt)
    events = [event(0.0, "StartTrail"), event(0.22, "OnImpact"), event(0.45, "EndTrail")]
    events += [event(t, n) for t, n in extra_events]
    return {"length": 0.8, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (0.2, (0, 0, 0)), (0.3, push), (0.8, rest_push)]),
        keys("Visual", [(0, (0, 0, 0)), (0.2, (0, 0, 0)), (0.3, tilt), (0.8, rest_tilt)], "euler"),
        keys("Visual/Arm", [(0, (0, 0, 0)), (0.3, arm), (0.8, (0, 0, 0))], "euler")],
        "events": sorted(events, key=lambda e: e["time"])}


# The extra events of each boss's blows, by step (0-based).
BOSS_EVENTS = {
    4: {2: [(0.3, "OnBreakBox")], 4: [(0.35, "OnNewFace")]},
    8: {1: [(0.1, "OnElectricOn"), (0.3, "OnElectricBody")], 5: [(0.3, "OnWall")], 6: [(0.35, "OnNewFace")],
        8: [(0.3, "OnToilet")]},
    12: {2: [(0.3, "OnBreakGlass")], 4: [(0.3, "OnBreakBox")], 6: [(0.3, "OnWall")], 7: [(0.35, "OnNewFace")]},
}
# Boss 4 has fewer clips than steps: its last blow repeats.
HURT_COUNT = {4: 5, 8: 10, 12: 10}


def hurt_key(level, i):
    return "Boss %d Hurt %d" % (level, i + 1)


CHEST = (0, 1.7, 3)  # the boss's chest from the room camera's rig


def aim(p):
    dx, dy, dz = (c - q for c, q in zip(CHEST, p))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (round(pitch, 2) + 0.0, round(math.degrees(math.atan2(dx, dz)) - 7, 2) + 0.0, 0)


def clips():
    asset("anim/BossIdle.json", "Boss Idle", "AnimationClip", {"length": 2, "loop": True, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (1, (0, 0.05, 0)), (2, (0, 0, 0))]),
        keys("Visual", [(0, (0, 0, 0)), (2, (0, 0, 0))], "euler"),
        keys("Visual/Arm", [(0, (0, 0, -10)), (1, (0, 0, 10)), (2, (0, 0, -10))], "euler")]})
    asset("anim/BossDummyAction.json", "Boss Dummy Action", "AnimationClip", {"length": 1})
    asset("anim/BossHitWeapon.json", "Boss Hit Weapon", "AnimationClip", {"length": 0.6, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (0.1, (0, 0, 0.3)), (0.6, (0, 0, 0))]),
        keys("Visual", [(0, (0, 0, 0)), (0.1, (-12, 0, 0)), (0.6, (0, 0, 0))], "euler")],
        "events": [event(0.1, "OnImpact")]})
    for level, count in HURT_COUNT.items():
        extras = BOSS_EVENTS[level]
        for i in range(count):
            asset("anim/Boss%dHurt%d.json" % (level, i + 1), hurt_key(level, i), "AnimationClip",
                  hurt_clip(i, extras.get(i, [])))
    asset("anim/BossAnimator.json", "Boss Animator", "AnimatorController", {"layers": [{
        "name": "Base Layer", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Boss Idle"},
                   {"name": "Action", "clip": "Boss Dummy Action", "loop": "Once"}]}]})

    # The room camera: it starts over the player's shoulder and moves round the boss, one move a step.
    asset("anim/BossCameraDummy.json", "Boss Camera Dummy", "AnimationClip", {"length": 1})
    # Each shot looks at the boss's chest, three ahead of the rig; yaws allow for the 7 degrees the
    # player's camera keeps to the right of the room's camera.
    places = [(0.9, 1.9, -1.0), (-0.9, 1.8, -0.8), (0.6, 1.5, -0.3), (-1.2, 2.2, -1.2), (0, 2.6, -1.6),
              (1.4, 1.7, -0.4), (-1.4, 1.7, -0.4), (0.5, 1.2, -0.6), (0, 2.0, -0.4), (0, 3.0, -2.4)]
    shots = [(p, aim(p)) for p in places]
    prev = shots[0]
    for i, shot in enumerate(shots):
        asset("anim/BossCamera%d.json" % (i + 1), "Boss Camera Action %d" % (i + 1), "AnimationClip", {
            "length": 0.8, "curves": [
                keys("Boss Camera", [(0, prev[0]), (0.35, shot[0]), (0.8, shot[0])]),
                keys("Boss Camera", [(0, prev[1]), (0.35, shot[1]), (0.8, shot[1])], "euler")],
            "events": [event(0.22, "Shake")]})
        prev = shot
    asset("anim/BossCameraAnimator.json", "Boss Camera Animator", "AnimatorController", {"layers": [{
        "name": "Base Layer", "defaultState": "Action",
        "states": [{"name": "Action", "clip": "Boss Camera Dummy", "loop": "Once"}]}]})


def boss_template():
    """The melee enemy's body made a boss: no strategies, its own animator and the cinematic hooks."""
    with open(os.path.join(CONTENT, "units", "templates", "EnemyMelee.json")) as f:
        objects = json.load(f)["objects"]
    root = objects[0]
    root["name"] = "Boss"
    comps = {c["type"]: c for c in root["components"]}
    dropped = {comps["UnitAnimation"]["id"], comps["MeleeStrategy"]["id"]}
    root["components"] = [c for c in root["components"] if c["id"] not in dropped]
    unit = comps["UnitController"]["fields"]
    unit["statsProfile"] = "Stats Boss"
    del unit["unitAnim"]
    comps["UnitCombat"]["fields"]["strategies"] = []
    comps["Animator"]["fields"]["controller"] = "Boss Animator"
    normal = next(o for o in objects if o["name"] == "NormalMesh")
    cinematic = {"type": "BossCinematicAnimation", "id": max(
        [o["id"] for o in objects] + [c["id"] for o in objects for c in o["components"]]) + 1, "fields": {
        "animator": ref(comps["Animator"]["id"]), "hitWeapon": "Boss Hit Weapon", "hurtClips": [],
        "dummyActionClip": "Boss Dummy Action", "idleClip": "Boss Idle", "hurtClip": "Sound Hit 3",
        "electicOn": "Sound Shot", "electricBody": "Sound Hit 2", "body": ref(normal["components"][0]["id"]),
        "stunFace": "Face Grumpy After"}}
    root["components"].append(cinematic)
    write("templates/Boss.json", {"objects": objects}, "Boss", "template")
    return objects


# ---- the levels

class BossLevel(make_levels.Level, make_scenes.Scene):
    def find(self, oid):
        return next(o for o in self.objects if o["id"] == oid)

    def component(self, cid):
        return next(c for o in self.objects for c in o["components"] if c["id"] == cid)

    def mesh(self, name, parent, model, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), active=True):
        return self.obj(name, parent, [self.comp("MeshFilter", {"mesh": model + "#mesh0.0"}),
                                       self.comp("MeshRenderer", {"materials": [model + "#material0"]})],
                        position=position, rotation=rotation, scale=scale, active=active)

    def cube(self, name, parent, material, position, scale, rotation=(0, 0, 0), active=True):
        return self.obj(name, parent, [self.comp("MeshFilter", {"mesh": "Cube"}),
                                       self.comp("MeshRenderer", {"materials": [material]})],
                        position=position, rotation=rotation, scale=scale, active=active)


def broken_pieces(d, name, parent, material, at):
    oid = d.obj(name, parent, position=at, active=False)
    for i, (x, y, r) in enumerate(((-0.5, 0.1, 25), (0.4, 0.15, -35), (0, 0.05, 60), (0.7, 0.1, 10))):
        d.cube("Piece %d" % (i + 1), oid, material, (x, y, 0.3 * i - 0.4), (0.5, 0.2, 0.4), (0, r, 10 * i))
    return oid


def boss_room(d, level, parent, player_unit, player_camera, boss_template_objects, z):
    """The boss and its room at depth z of the ground floor; answers the boss's unit component id."""
    room_obj = d.obj("Boss Room", parent, position=(0, 0, z))
    boss_z = z + 4
    boss, _, comps = d.place(boss_template_objects, parent, "Boss", (0, 0, boss_z), (0, 180, 0), (1.4, 1.4, 1.4))
    unit = next(c for c in comps.values() if c["type"] == "UnitController")
    cinematic = next(c for c in comps.values() if c["type"] == "BossCinematicAnimation")
    face = next(c for c in comps.values() if c["type"] == "SkinnedMeshRenderer")
    stand = d.obj("Stand Point", room_obj, position=(0, 0, 1))

    # What the blows break: a crate beside the boss, the wall behind it, a window pane.
    crate = d.cube("Crate", room_obj, "Level Door", (1.8, 0.5, 4.5), (1, 1, 1))
    crate_broken = broken_pieces(d, "Crate Broken", room_obj, "Level Door", (1.8, 0, 4.5))
    d.box("Back Wall", room_obj, (0, 1.5, 7), (12, 3, 0.5), "Arena Wall", walkable=False, obstacle=True)
    crack = d.obj("Wall Crack", room_obj, position=(0, 1.4, 6.7), active=False)
    for i, (x, y, r) in enumerate(((-0.4, 0.3, 30), (0.3, -0.2, -40), (0, 0.5, 80))):
        d.cube("Crack %d" % (i + 1), crack, "Arena Floor", (x, y, 0), (0.9, 0.08, 0.05), (0, 0, r))
    window = d.cube("Window", room_obj, "Level Glass", (-2.2, 1.6, 6.6), (1.6, 1.2, 0.1))
    shards = broken_pieces(d, "Window Shards", room_obj, "Level Glass", (-2.2, 0, 6))
    electric = d.obj("Electric", boss, position=(0, 1, 0), active=False)
    for i in range(3):
        d.cube("Spark %d" % (i + 1), electric, "Level Glass", (0.3 * (i - 1), 0.4 * i, -0.3), (0.05, 0.6, 0.05),
               (0, 0, 30 * (i - 1)))

    # The finisher weapons stand ready between the player and the boss, the free one shown from the start.
    weapon_levels = {4: (4, 6), 8: (8, 10), 12: (11, 12)}[level]
    finishers = []
    for i, wl in enumerate(weapon_levels):
        finishers.append(d.mesh("Finisher %d" % (i + 1), room_obj, "Model Weapon %d" % wl, (0.9, 0.9, 2.4),
                                (-20, 0, -35), (1.2, 1.2, 1.2), active=False))

    # The camera rig; its camera only lends its pose, it draws nothing.
    rig_animator = d.comp("Animator", {"controller": "Boss Camera Animator"})
    camera_boss = d.comp("CameraBossController")
    rig = d.obj("Boss Camera Rig", room_obj, [rig_animator, camera_boss], position=(0, 0, 1))
    boss_cam = d.comp("Camera", {"fieldOfView": 55}, enabled=False)
    first = (0.9, 1.9, -1.0)
    d.obj("Boss Camera", rig, [boss_cam], position=first, rotation=aim(first))
    camera_boss["fields"].update({
        "animator": ref(rig_animator["id"]), "dummyActionClip": "Boss Camera Dummy",
        "actionClips": ["Boss Camera Action %d" % (i + 1) for i in range(STEPS)],
        "playerCamera": ref(player_camera), "bossCamera": ref(boss_cam["id"]), "focalLength": 0})

    # The room's bar and hint on a canvas of the level.
    # Under the gameplay scene's canvas, so the finisher choice covers the bar.
    canvas, _ = d.canvas("Boss Canvas", parent, order=-1)
    bar, _ = d.ui("Progress Bar", canvas, (0.5, kit.TOP), (0.5, kit.TOP), (760, 90), (0, -330), pivot=(0.5, 1),
                  components=[d.comp("Image", kit.sliced("bar_frame", raycast=False))], active=False)
    fill = d.comp("Image", dict(kit.sliced("bar_fill", kit.rgba("red"), raycast=False),
                                type=3, fillMethod=0, fillAmount=0))
    d.ui("Fill", bar, (0, 0), (1, 1), (-24, -24), (0, 0), components=[fill])
    d.text("Label", bar, "BOSS", size=(300, 70), pos=(0, 0), style=kit.text("label"))
    hint_group = d.comp("CanvasGroup", {"alpha": 0, "interactable": False, "blocksRaycasts": False})
    hint, _ = d.ui("Tutorial", canvas, size=(760, 130), pos=(0, -500), components=[
        d.comp("Image", kit.sliced("toast", raycast=False)), hint_group])
    d.text("Text", hint, "TAP TO HIT!", size=(700, 110), style=kit.text("heading"))

    # Each step: the hit flashes the boss's corner light; the step's end puts it out again.
    flash = d.obj("Hit Flash", room_obj, [d.comp("Light", {"type": 2, "intensity": 2, "range": 6})],
                  position=(0, 2.5, 3), active=False)
    on_trigger = [{"calls": [{"object": ref(flash), "active": True}]} for _ in range(STEPS)]
    on_done = [{"calls": [{"object": ref(flash), "active": False}]} for _ in range(STEPS)]
    # The blow that breaks the crate or the window takes the whole one away.
    for step, events in BOSS_EVENTS[level].items():
        for _, name in events:
            whole = {"OnBreakBox": crate, "OnBreakGlass": window}.get(name)
            if whole:
                on_trigger[step]["calls"].append({"object": ref(whole), "active": False})
    # The last blow knocks the crate away too, wherever the clips left it.
    on_start = [{"calls": []} for _ in range(STEPS - 1)] + [
        {"calls": [{"object": ref(crate), "active": False}, {"object": ref(crate_broken), "active": True}]}]

    room = d.comp("TapBossRoom", {
        "maxProgress": STEPS, "playerStandPoint": ref(stand), "bossCinematicAnimation": ref(cinematic["id"]),
        "faceMesh": ref(face["id"]), "tutorial": ref(hint_group["id"]), "cameraController": ref(camera_boss["id"]),
        "progressBar": ref(bar), "progressBarImg": ref(fill["id"]), "choseWeaponOnStart": True,
        "weapon1": ref(finishers[0]), "weapon2": ref(finishers[1]),
        "iconWeapon1": "Sprite Weapon %d" % weapon_levels[0], "iconWeapon2": "Sprite Weapon %d" % weapon_levels[1],
        "onStart": on_start, "onTrigger": on_trigger, "onDone": on_done})
    d.find(room_obj)["components"].append(room)
    unit["fields"]["AttachedBossRoom"] = ref(room["id"])
    cinematic["fields"].update({
        "hurtClips": [hurt_key(level, i) for i in range(HURT_COUNT[level])], "tampBossRoom": ref(room["id"]),
        "electricFx": ref(electric), "breakGlass": ref(shards), "breakBox": ref(crate_broken), "onWall": ref(crack)})
    return unit["id"]


# (upper spawns, ground spawns before the first door, spawns after it (level 12), boss room depth)
LEVELS = {
    4: ([(MELEE, (0, UPPER_Y, -2)), (RANGED, (2, UPPER_Y, 4))],
        [(MELEE, (1, 0, 14)), (RANGED, (-2, 0, 18))], None),
    8: ([(MELEE, (0, UPPER_Y, -3)), (MELEE, (-2, UPPER_Y, 2)), (RANGED, (2, UPPER_Y, 5))],
        [(MELEE, (0, 0, 14)), (RANGED, (-2, 0, 17)), (MELEE, (1, 0, 19))], None),
    12: ([(MELEE, (0, UPPER_Y, -3)), (RANGED, (-2, UPPER_Y, 3)), (MELEE, (2, UPPER_Y, 5))],
         [(MELEE, (1, 0, 14)), (RANGED, (-2, 0, 18))], [(MELEE, (0, 0, 28)), (RANGED, (2, 0, 32))]),
}
SECOND_DOOR_Z = 36.0


def boss_level(number, boss_objects):
    upper, before, after = LEVELS[number]
    d = BossLevel()
    root = d.obj("Level_%d" % number)
    room_z = make_levels.DOOR_Z + 3 if after is None else SECOND_DOOR_Z + 3
    ground_end = room_z + 8
    d.box("Upper Floor", root, (0, UPPER_Y - 0.5, -2.5), (12, 1, 19), "Arena Floor")
    d.box("Ground Floor", root, (0, -0.5, (5 + ground_end) / 2), (12, 1, ground_end - 5), "Arena Floor")
    transition = d.glass(root, 7, 11)
    d.door(root, make_levels.DOOR_Z)
    player = d.player(root, (0, UPPER_Y, -10))
    player_camera = next(c["id"] for o in d.objects for c in o["components"] if c["type"] == "Camera")
    floors = [d.floor(root, "Floor 1", upper, transition), d.floor(root, "Floor 2", before)]
    if after is not None:
        d.door(root, SECOND_DOOR_Z)
        floors.append(d.floor(root, "Floor 3", after))
    boss = boss_room(d, number, root, player, player_camera, boss_objects, room_z)
    last = d.floor(root, "Floor %d" % (len(floors) + 1), [])
    d.component(last)["fields"]["enemies"] = [ref(boss)]
    floors.append(last)
    d.level_controller(root, floors, player)
    d.sun(root)
    d.write(number)


# ---- sprites

def sprite(name, img):
    base = "ui/" + name
    os.makedirs(os.path.join(CONTENT, BOSSES, "ui"), exist_ok=True)
    img.png(os.path.join(CONTENT, BOSSES, base + ".png"))
    tex_key = "Texture Boss " + name.replace("_", " ").title()
    key = "Sprite Boss " + name.replace("_", " ").title()
    write(base + ".texture.json", {"type": "Texture", "fields": {"width": img.w, "height": img.h,
                                                                 "file": BOSSES + "/" + base + ".png"}}, tex_key)
    write(base + ".json", {"type": "Sprite", "fields": {"texture": tex_key, "rect": [0, 0, img.w, img.h],
                                                        "pivot": [0.5, 0.5], "pixelsPerUnit": 100}}, key)
    return key


PRAISE = [("gold", 8), ("orange", 10), ("red", 12), ("purple", 14)]


def sprites():
    C, F, styled = make_art.C, make_art.F, make_art.styled
    keys_ = []
    for i, (color, points) in enumerate(PRAISE):
        img = Image(256, 256)
        styled(img, F(256, 256, polygon(star_points(128, 132, 112, 82, points))), C(color))
        styled(img, F(256, 256, polygon(star_points(128, 134, 62, 26))), C("cream"), stroke=5)
        for k in range(i):
            styled(img, F(256, 256, circle(128 - 24 * (i - 1) + 48 * k, 214, 12)), C("cream"), stroke=4,
                   shadow=False)
        keys_.append(sprite("praise_%d" % (i + 1), img))
    img = Image(128, 128)
    styled(img, F(128, 128, circle(64, 60, 48)), C("red"))
    for x in (46, 82):
        styled(img, F(128, 128, round_rect(x - 7, 48, x + 7, 70, 6)), C("ink"), stroke=0, shadow=False,
               gloss=False)
    sprite("enemy", img)
    return keys_


# ---- pieces of the gameplay scene

def gameplay_pieces(s, hud, dialogs):
    """The HUD's enemy counter and kill praise, and the finisher choice and boss-defeated notice under
    the dialogs; answers the two panels' component ids for the screen manager."""
    counter = s.comp("CurrentAmountEnemyController")
    pill, _ = s.ui("EnemyCounter", hud, (0, kit.TOP), (0, kit.TOP), (230, 84), (30, -150), pivot=(0, 1), components=[
        s.comp("Image", kit.sliced("pill", raycast=False)), counter])
    s.image("Icon", pill, kit.icon("boss_enemy"), anchor=(0, 0.5), size=(96, 96), pos=(10, 0))
    _, amount = s.text("Amount", pill, "0/0", size=(130, 70), pos=(90, 0), anchor=(0, 0.5), pivot=(0, 0.5),
                       style=kit.text("number", alignment=kit.MIDDLE_LEFT, size=44))
    counter["fields"]["amountTxt"] = ref(amount)

    praise = s.comp("CongrationUI", {"icons": ["Sprite Boss Praise %d" % (i + 1) for i in range(len(PRAISE))]})
    holder, _ = s.ui("Congration", hud, size=(320, 320), pos=(0, 420), components=[praise])
    icon_img = s.comp("Image", kit.icon("boss_praise_1"))
    s.ui("Icon", holder, size=(320, 320), components=[icon_img], active=False)
    praise["fields"]["icon"] = ref(icon_img["id"])

    choice = s.comp("ChoseWeaponBoss")
    panel, _ = s.stretch("ChoseWeaponBoss", dialogs, [choice], active=False)
    bg = s.comp("Image", {"color": [0, 0, 0, 0], "raycastTarget": True})
    s.stretch("Background", panel, [bg])
    s.text("Title", panel, "PICK A FINISHER", size=(820, 110), pos=(0, 330), style=kit.text("heading"))
    fields = {}
    for i, (label, x) in enumerate((("FREE", -215), ("", 215))):
        button = s.comp("Button", {"interactable": True})
        option, option_rect = s.ui("Option%d" % (i + 1), panel, size=(400, 540), pos=(x, -40), components=[
            s.comp("Image", kit.sliced("panel", raycast=True)), button])
        next(o for o in s.objects if o["id"] == option)["scale"] = [0, 0, 1]
        weapon = s.comp("Image", kit.icon("weapon_%d" % (4 + 2 * i)))
        s.ui("Weapon", option, size=(300, 300), pos=(0, 60), components=[weapon])
        tag, _ = s.ui("Tag", option, (0.5, 0), (0.5, 0), (340, 120), (0, 90), components=[
            s.comp("Image", kit.sliced("button_primary" if i == 0 else "button_booster", raycast=False))])
        if i == 0:
            s.text("Text", tag, label, size=(320, 100), pos=(0, 6), style=kit.text("heading"))
        else:
            s.image("Ad", tag, kit.icon("video_ad"), anchor=(0, 0.5), size=(84, 84), pos=(56, 4))
            s.image("Coin", tag, kit.icon("coin"), anchor=(0, 0.5), size=(76, 76), pos=(140, 4))
            _, coins = s.text("Coins", tag, "+150", size=(170, 90), pos=(186, 4), anchor=(0, 0.5), pivot=(0, 0.5),
                              style=kit.text("number", alignment=kit.MIDDLE_LEFT, size=48))
            fields["coinsTxt"] = ref(coins)
        fields.update({"option%dBtn" % (i + 1): ref(button["id"]), "weapon%d" % (i + 1): ref(weapon["id"]),
                       "option%d" % (i + 1): ref(option_rect)})
    fields["bgImg"] = ref(bg["id"])
    choice["fields"].update(fields)

    notice = s.comp("DefeatedBossNoti")
    box, _ = s.ui("DefeatedBossNoti", dialogs, size=(820, 230), pos=(0, 150), components=[
        s.comp("Image", kit.sliced("notice", raycast=False)), notice], active=False)
    _, content = s.text("Content", box, "Next finisher\nunlock at lv8", size=(760, 190),
                        style=kit.text("heading", size=56))
    notice["fields"]["content"] = ref(content)
    return choice["id"], notice["id"]


def main():
    stats()
    clips()
    boss = boss_template()
    for number in sorted(LEVELS):
        boss_level(number, boss)
    sprites()
    content_doc.update_catalog(catalog, lambda key, entry: entry["path"].startswith(BOSSES + "/"))


if __name__ == "__main__":
    main()
