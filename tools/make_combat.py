#!/usr/bin/env python3
"""Writes the fighting content: the in-hand weapon of every level of the weapon chain (its hitbox grows
along the chain), the enemies' projectiles, the hurt overlay, and the parts make_units.py adds to the
unit templates (the player's camera rig and first-person arm, the enemies' strategies).

Run from the repository root: python3 tools/make_combat.py, then python3 tools/make_units.py (which
builds the unit templates with the parts below). The documents are checked in; run both again after
changing this. It prints the catalogue entries to add.
"""
import json
import os

from content_doc import Doc

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
COMBAT = "combat"

UI_LAYER = 5
PLAYER_LAYER = 8
ENEMY_LAYER = 9
PROJECTILE_LAYER = 11
WEAPON_LAYER = 12
BODY_LAYER = 14   # the player's own body (tools/make_units.py)
WEAPON_LEVELS = 12

catalog = {}


def ref(i):
    return {"ref": i}


def write(rel, doc, key, kind):
    path = os.path.join(CONTENT, COMBAT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    catalog[key] = {"kind": kind, "path": COMBAT + "/" + rel}


def material(rel, key, color):
    write(rel, {"type": "Material", "fields": {"shader": "Lit", "color": color}}, key, "asset")


def weapon_key(level):
    return "Weapon In Hand %d" % level


def blade_length(level):
    """The blade, and the hitbox along it, grow along the chain."""
    return 1.9 + 0.1 * (level - 1)


def model_length(level):
    """How far the kit model of a weapon reaches along +z from its grip."""
    with open(os.path.join(CONTENT, "models", "weapons", "weapon_%d.gltf" % level)) as f:
        gltf = json.load(f)
    return max(a["max"][2] for a in gltf["accessors"] if "max" in a)


def weapons():
    for level in range(1, WEAPON_LEVELS + 1):
        length = blade_length(level)
        width = 0.22 + 0.01 * level
        d = Doc()
        reach = length + 0.6  # the hitbox is kinder than the blade
        hitbox = d.comp("WeaponCollision", {
            "hitBoxSize": [width + 0.3, reach, 0.5], "hitBoxOffset": [0, reach / 2, 0],
            "targetLayer": {"value": (1 << ENEMY_LAYER) | (1 << PROJECTILE_LAYER)},
            "sounds": ["Sound Hit 1", "Sound Hit 2", "Sound Hit 3"], "hitFx": ["Hit Fx"]})
        outline = d.comp("OutlineController")
        body = d.comp("Rigidbody", {"mass": 1, "isKinematic": True, "useGravity": False})
        collider = d.comp("BoxCollider", {"size": [width, length, 0.08], "center": [0, length / 2, 0]})
        trail_controller = d.comp("TrailController")
        root = d.obj(weapon_key(level), 0, [hitbox, outline, body, collider, trail_controller],
                     layer=WEAPON_LAYER)
        # The kit model holds its grip at the origin with the blade along +z; here the blade runs along +y,
        # scaled to the blade's length.
        model = "Model Weapon %d" % level
        k = length / model_length(level)
        renderer = d.comp("MeshRenderer", {"materials": [model + "#material0"]})
        d.obj("Model", root, [d.comp("MeshFilter", {"mesh": model + "#mesh0.0"}), renderer], layer=WEAPON_LAYER,
              rotation=(-90, 0, 0), scale=(k, k, k))
        trail = d.comp("TrailRenderer", {"time": 0.2, "emitting": False, "minVertexDistance": 0.05,
                                         "startWidth": 0.25, "endWidth": 0, "startColor": [1, 1, 1, 0.6],
                                         "endColor": [1, 1, 1, 0]})
        d.obj("Tip", root, [trail], layer=WEAPON_LAYER, position=(0, length, 0))
        trail_controller["fields"]["trail"] = ref(trail["id"])
        outline["fields"]["targetRenderer"] = [ref(renderer["id"])]
        write("weapons/WeaponInHand%d.json" % level, {"objects": d.objects}, weapon_key(level), "template")


def link_weapon_assets():
    """Each weapon of the chain names its in-hand template."""
    for level in range(1, WEAPON_LEVELS + 1):
        path = os.path.join(CONTENT, "assets", "weapons", "Weapon_%d.json" % level)
        with open(path) as f:
            doc = json.load(f)
        doc["fields"]["weaponInGame"] = weapon_key(level)
        with open(path, "w") as f:
            json.dump(doc, f, indent=2, ensure_ascii=False)
            f.write("\n")


# ---- projectiles

PROJECTILES = {
    # key: (reaction, trajectory, colour)
    "Enemy Projectile Straight": (2, 0, [0.55, 0.5, 0.45, 1]),
    "Enemy Projectile Curved": (2, 1, [0.35, 0.35, 0.4, 1]),
    "Enemy Projectile Glass": (0, 0, [0.6, 0.85, 0.95, 1]),
    "Enemy Projectile Ball": (1, 1, [0.9, 0.4, 0.3, 1]),
}


def projectiles():
    for key, (reaction, trajectory, color) in PROJECTILES.items():
        name = key.replace("Enemy Projectile ", "")
        material("materials/Projectile%s.json" % name, key + " Material", color)
        d = Doc()
        body = d.comp("Rigidbody", {"mass": 0.5, "isKinematic": True, "useGravity": True})
        shot = d.comp("Projectile", {"reactionType": reaction, "trajectoryType": trajectory, "speed": 10,
                                     "rb": ref(body["id"]), "curveHeight": 3, "randomTargetRadius": 1.5})
        root = d.obj(key, 0, [shot, body, d.comp("SphereCollider", {"isTrigger": True, "radius": 0.2})],
                     layer=PROJECTILE_LAYER)
        d.obj("Mesh", root, [d.comp("MeshFilter", {"mesh": "Sphere"}),
                             d.comp("MeshRenderer", {"materials": [key + " Material"]})],
              layer=PROJECTILE_LAYER, scale=(0.35, 0.35, 0.35))
        # The body needs a solid shape to fly once the weapon has sent it off.
        d.obj("Body", root, [d.comp("SphereCollider", {"radius": 0.1})], layer=PROJECTILE_LAYER)
        write("projectiles/Projectile%s.json" % name, {"objects": d.objects}, key, "template")


# ---- hurt overlay

def hurt_overlay_objects(d, parent=0):
    """The overlay's canvas and flash image, added to document `d` under `parent`; answers the HurtUI's id."""
    def rect(anchor_min, anchor_max, size, pos):
        return d.comp("RectTransform", {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": [0.5, 0.5],
                                        "sizeDelta": size, "anchoredPosition": pos})

    root = d.obj("Hurt Overlay", parent, [rect([0, 0], [0, 0], [1080, 1920], [540, 960]),
                                          d.comp("Canvas", {"renderMode": 0, "sortingOrder": 50}),
                                          d.comp("CanvasScaler", {"uiScaleMode": 1,
                                                                  "referenceResolution": [1080, 1920],
                                                                  "screenMatchMode": 0,
                                                                  "matchWidthOrHeight": 0.5})],
                 layer=UI_LAYER)
    image = d.comp("Image", {"color": [0.85, 0, 0, 0], "raycastTarget": False})
    hurt = d.comp("HurtUI", {"img": ref(image["id"]), "targetColor": [0.85, 0, 0, 0.45],
                             "dieSounds": ["Sound Hit 1", "Sound Hit 2"]})
    d.obj("Hurt Image", root, [rect([0, 0], [1, 1], [0, 0], [0, 0]), image, hurt], layer=UI_LAYER)
    return hurt["id"]


def hurt_overlay():
    d = Doc()
    hurt_overlay_objects(d)
    write("ui/HurtOverlay.json", {"objects": d.objects}, "Hurt Overlay", "template")


# ---- parts of the unit templates (called by make_units.py)

def player_rig(d, parts):
    """The player's camera rig, first-person arm with its hold point, and ground shadow."""
    camera_controller = d.comp("CameraController")
    rig = d.obj("CameraRig", parts["visual"], [camera_controller], layer=PLAYER_LAYER, position=(0, 1.6, 0))
    shake = d.obj("Shake", rig, layer=PLAYER_LAYER)
    # The camera sits inside the player's head: it leaves the player's own body out.
    camera = d.comp("Camera", {"fieldOfView": 75, "nearClipPlane": 0.05, "clearFlags": 2, "depth": 1,
                               "cullingMask": ~(1 << BODY_LAYER),
                               "backgroundColor": [0.55, 0.7, 0.85, 1]})
    cam = d.obj("PlayerCamera", shake, [camera], layer=PLAYER_LAYER, tag="MainCamera")
    arm_controller = d.comp("WeaponController", {"weaponDatabase": "WeaponDatabase"})
    arm = d.obj("Arm", cam, [arm_controller], layer=PLAYER_LAYER)
    # The hand sits in the lower right of a portrait view, so the weapon in it stays in sight.
    shoulder = d.obj("Shoulder", arm, layer=PLAYER_LAYER, position=(0.2, -0.3, 0.25))
    wrist = d.obj("Wrist", shoulder, layer=PLAYER_LAYER, position=(0, 0, 0.45))
    sample = d.obj("Sample", cam, layer=PLAYER_LAYER, position=(0, -0.3, 1.6), rotation=(0, 0, -35),
                   scale=(0.7, 0.7, 0.7))
    shadow = d.comp("SpriteRenderer", {"color": [0, 0, 0, 0.35]})
    shadow_obj = d.obj("Shadow", parts["root"], [shadow], layer=PLAYER_LAYER, position=(0, 0.02, 0),
                       rotation=(90, 0, 0), scale=(0.8, 0.8, 0.8))
    camera_controller["fields"].update({"player": ref(parts["unit"]["id"]), "shakeTrs": ref(shake),
                                        "playerCam": ref(camera["id"]), "shadow": ref(shadow["id"])})
    arm_controller["fields"].update({"shoulderJoint": ref(shoulder), "wristJoint": ref(wrist),
                                     "player": ref(parts["unit"]["id"]), "sample": ref(sample)})
    unit = parts["unit"]["fields"]
    unit["weaponController"] = ref(arm_controller["id"])
    # The player deals damage with the weapon in hand only.
    unit["hitboxes"] = []
    del shadow_obj


def enemy_hitbox(parts):
    """An enemy's swing reaches a player standing at its attack radius."""
    parts["hitbox"]["fields"].update({"hitBoxSize": [0.4, 0.6, 2.4], "hitBoxOffset": [0, 0, 0],
                                      "targetLayer": {"value": 1 << PLAYER_LAYER},
                                      "sounds": ["Sound Hit 1", "Sound Hit 2"]})


def melee_enemy(d, parts):
    enemy_hitbox(parts)
    melee = d.comp("MeleeStrategy", {"executeRange": 4, "actionClips": ["Unit Attack Swing"],
                                     "canStrafeBeforeAttack": True, "strafeSpeedMultiplier": 1,
                                     "chaseRange": [0.5, 1]})
    d.objects[0]["components"].append(melee)
    parts["combat"]["fields"]["strategies"] = [ref(melee["id"])]


def ranged_enemy(d, parts):
    enemy_hitbox(parts)
    fire_point = d.obj("FirePoint", parts["visual"], layer=ENEMY_LAYER, position=(0.35, 1.7, 0.5))
    ranged = d.comp("RangedStrategy", {"executeRange": 10, "actionClips": ["Unit Attack Throw"],
                                       "projectilePrefabs": list(PROJECTILES.keys()),
                                       "firePoint": ref(fire_point), "releasePercent": 0.5})
    d.objects[0]["components"].append(ranged)
    parts["combat"]["fields"]["strategies"] = [ref(ranged["id"])]


if __name__ == "__main__":
    weapons()
    link_weapon_assets()
    projectiles()
    hurt_overlay()
    for k, v in catalog.items():
        print('  "%s": {"kind": "%s", "path": "%s"},' % (k, v["kind"], v["path"]))
