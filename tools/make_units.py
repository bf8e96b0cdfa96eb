#!/usr/bin/env python3
"""Writes the unit content: stats, clips, the six-state animator controller, the player and enemy unit
templates with their ragdoll rigs, and a small arena scene with a floor and a wall.

Run from the repository root: python3 tools/make_units.py (after tools/make_combat.py, whose parts it adds:
the player's camera rig and arm, the enemies' strategies). The documents are checked in; run this again
after changing it. It prints the catalogue entries to add.
"""
import json
import os

from content_doc import Doc
from look import rgba
import make_combat

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
UNITS = "units"

PLAYER_LAYER = 8
ENEMY_LAYER = 9
RAGDOLL_LAYER = 10
BODY_LAYER = 14  # the player's own body, which its first-person camera leaves out

catalog = {}


def write(rel, doc, key, kind):
    path = os.path.join(ROOT, UNITS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    catalog[key] = {"kind": kind, "path": UNITS + "/" + rel}


def asset(rel, key, type_name, fields):
    write(rel, {"type": type_name, "fields": fields}, key, "asset")


def keys(path, times_values, channel="position"):
    return {"path": path, channel: [{"time": t, "value": list(v)} for t, v in times_values]}


def ref(i):
    return {"ref": i}


# ---- stats

STATS = {
    "Stats Player": {"maxHp": 100, "damage": 10, "moveSpeed": 5, "rotateSpeed": 5, "attackDelay": 1.2,
                     "rangeAttackDelay": 0, "attackRadius": 2, "detectRadius": 7},
    "Stats Enemy Melee": {"maxHp": 30, "damage": 10, "moveSpeed": 3, "rotateSpeed": 6, "attackDelay": 1.2,
                          "rangeAttackDelay": 0, "attackRadius": 2, "detectRadius": 7},
    "Stats Enemy Ranged": {"maxHp": 20, "damage": 8, "moveSpeed": 2.5, "rotateSpeed": 6, "attackDelay": 1.5,
                           "rangeAttackDelay": 0.8, "attackRadius": 8, "detectRadius": 10},
}


def stats():
    for key, fields in STATS.items():
        asset("stats/" + key.replace(" ", "") + ".json", key, "UnitStatsSO", fields)


# ---- clips and controller

HITBOX = "Visual/Arm/Weapon/Hitbox"
ARM = "Visual/Arm"


def clips():
    asset("anim/DummyIdle.json", "Unit Dummy Idle", "AnimationClip", {"length": 1, "loop": True})
    asset("anim/DummyAttack.json", "Unit Dummy Attack", "AnimationClip", {"length": 1})
    asset("anim/Idle1.json", "Unit Idle 1", "AnimationClip", {"length": 2, "loop": True, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (1, (0, 0.03, 0)), (2, (0, 0, 0))])]})
    asset("anim/Idle2.json", "Unit Idle 2", "AnimationClip", {"length": 3, "loop": True, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (1.5, (0, -0.03, 0)), (3, (0, 0, 0))])]})
    asset("anim/Move.json", "Unit Move", "AnimationClip", {"length": 0.6, "loop": True, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (0.3, (0, 0.06, 0)), (0.6, (0, 0, 0))])]})
    asset("anim/PreHit.json", "Unit PreHit", "AnimationClip", {"length": 1, "loop": True, "curves": [
        keys(ARM, [(0, (0, -10, 0)), (1, (0, -10, 0))], "euler")]})
    asset("anim/Chase.json", "Unit Chase", "AnimationClip", {"length": 1.2, "loop": True, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (0.6, (0, 0.04, 0)), (1.2, (0, 0, 0))])]})
    # A flinch in position only: the unit's turn toward its foe lives on the visual's rotation, which no
    # clip may hold at rest.
    asset("anim/Hurt.json", "Unit Hurt", "AnimationClip", {"length": 0.5, "curves": [
        keys("Visual", [(0, (0, 0, 0)), (0.1, (0, -0.05, -0.12)), (0.5, (0, 0, 0))])]})
    # The swing carries the weapon's hitbox from the right shoulder across the body.
    asset("anim/AttackSwing.json", "Unit Attack Swing", "AnimationClip", {"length": 1.0, "curves": [
        keys(ARM, [(0, (0, -60, 0)), (0.35, (0, -70, 0)), (0.6, (0, 60, 0)), (1.0, (0, 0, 0))], "euler"),
        keys(HITBOX, [(0, (0, 0, 0.8)), (1.0, (0, 0, 0.8))])],
        "events": [{"time": 0.0, "functionName": "OnAttackStart"}]})
    asset("anim/AttackThrow.json", "Unit Attack Throw", "AnimationClip", {"length": 1.2, "curves": [
        keys(ARM, [(0, (-30, 0, 0)), (0.5, (-120, 0, 0)), (0.8, (40, 0, 0)), (1.2, (0, 0, 0))], "euler")],
        "events": [{"time": 0.0, "functionName": "OnAttackStart"}]})
    asset("anim/UnitAnimator.json", "Unit Animator", "AnimatorController", {"layers": [{
        "name": "Base Layer", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Unit Dummy Idle"},
                   {"name": "Moving", "clip": "Unit Move"},
                   {"name": "Attack", "clip": "Unit Dummy Attack", "loop": "Once", "tag": "Attack"},
                   {"name": "Hurt", "clip": "Unit Hurt", "loop": "Once"},
                   {"name": "PreHit", "clip": "Unit PreHit"},
                   {"name": "Chase", "clip": "Unit Chase"}]}]})


# ---- unit templates

def model_mesh(model, skinned=False):
    """The mesh and material keys of a model written by tools/make_models.py (one mesh, one material)."""
    return model + "#mesh0.0" + (" skin0" if skinned else ""), model + "#material0"


def unit_template(key, rel, tag, stats_key, own_layer, enemy_layer, attacks, is_player, model, weapon,
                  extend=None):
    d = Doc()
    unit = d.comp("UnitController")
    movement = d.comp("UnitMovement")
    agent = d.comp("NavMeshAgent", {"speed": STATS[stats_key]["moveSpeed"], "updatePosition": False,
                                    "updateRotation": False})
    animator = d.comp("Animator", {"controller": "Unit Animator"})
    anim = d.comp("UnitAnimation")
    ragdoll = d.comp("UnitRagdoll")
    combat = d.comp("UnitCombat")
    root_components = [unit, movement, agent, animator, anim, ragdoll, combat]
    root = d.obj(key, 0, root_components, layer=own_layer, tag=tag)

    visual = d.obj("Visual", root)
    body_layer = BODY_LAYER if is_player else 0
    body_mesh, body_material = model_mesh(model)
    normal_renderer = d.comp("SkinnedMeshRenderer", {"sharedMesh": body_mesh, "materials": [body_material]})
    normal = d.obj("NormalMesh", visual, [normal_renderer], layer=body_layer)
    split_mesh, split_material = model_mesh(model + " Split", skinned=True)
    split_renderer = d.comp("SkinnedMeshRenderer", {"sharedMesh": split_mesh, "materials": [split_material]})
    split = d.obj("SplitMesh", visual, [split_renderer], active=False, layer=body_layer)
    arm = d.obj("Arm", visual, position=(0.35, 1.35, 0))
    weapon_mesh, weapon_material = model_mesh(weapon)
    weapon = d.obj("Weapon", arm, [d.comp("MeshFilter", {"mesh": weapon_mesh}),
                                   d.comp("MeshRenderer", {"materials": [weapon_material]})],
                   position=(0, -0.1, 0.2), layer=body_layer)
    hitbox_collision = d.comp("WeaponCollision")
    d.obj("Hitbox", weapon, [hitbox_collision], position=(0, 0, 0.8))

    # The ragdoll: bodies start kinematic with their colliders off; the unit's start keeps them so.
    def bone(name, parent, position, shape, mass, joint_to=None):
        collider = shape
        body = d.comp("Rigidbody", {"mass": mass, "isKinematic": True, "useGravity": True})
        comps = [collider, body]
        if joint_to is not None:
            comps.append(d.comp("CharacterJoint", {"connectedBody": ref(joint_to)}))
        oid = d.obj(name, parent, comps, layer=RAGDOLL_LAYER, position=position)
        return collider["id"], body["id"], oid

    rig = d.obj("Rig", root)
    core_c, core_b, core_o = bone("Core", rig, (0, 1.0, 0),
                          d.comp("BoxCollider", {"size": [0.45, 0.35, 0.25]}), 4)
    lower_c, lower_b, lower_o = bone("Lower", rig, (0, 0.5, 0),
                            d.comp("CapsuleCollider", {"radius": 0.15, "height": 0.8, "direction": 1}), 3,
                            joint_to=core_b)
    upper_c, upper_b, upper_o = bone("Upper", rig, (0, 1.35, 0),
                            d.comp("BoxCollider", {"size": [0.5, 0.4, 0.3]}), 3, joint_to=core_b)
    head_c, head_b, head_o = bone("Head", rig, (0, 1.75, 0), d.comp("SphereCollider", {"radius": 0.15}), 1,
                          joint_to=upper_b)

    # The split body is skinned to the four bones, in the model's joint order.
    split_renderer["fields"]["bones"] = [ref(core_o), ref(lower_o), ref(upper_o), ref(head_o)]
    hurt = d.obj("HurtBox", root, [d.comp("BoxCollider", {"isTrigger": True, "size": [0.7, 1.8, 0.5],
                                                          "center": [0, 0.9, 0]})],
                 layer=own_layer, tag="HurtBox")

    unit["fields"].update({
        "statsProfile": stats_key, "unitAnim": ref(anim["id"]), "unitRagdoll": ref(ragdoll["id"]),
        "unitCombat": ref(combat["id"]), "unitMovement": ref(movement["id"]),
        "enemyLayer": {"value": 1 << enemy_layer}, "visualTrs": ref(visual), "hurtBox": ref(hurt),
        "hitboxes": [ref(hitbox_collision["id"])], "knockdownDuration": 2, "knockbackForce": [200, 300],
        "dieSounds": ["Sound Hit 1", "Sound Hit 2"]})
    movement["fields"].update({"agent": ref(agent["id"]), "visualTrs": ref(visual), "owner": ref(unit["id"])})
    anim["fields"].update({
        "owner": ref(unit["id"]), "animator": ref(animator["id"]), "attackClips": attacks,
        "idleClips": ["Unit Idle 1", "Unit Idle 2"], "dummyIdleClip": "Unit Dummy Idle",
        "dummyAttackClip": "Unit Dummy Attack", "hurtClip": "Unit Hurt"})
    ragdoll["fields"].update({
        "ragdollBones": [ref(core_b), ref(lower_b), ref(upper_b), ref(head_b)],
        "ragdollColliders": [ref(core_c), ref(lower_c), ref(upper_c), ref(head_c)],
        "coreBone": ref(core_b), "lowerPart": ref(lower_b), "upperPart": ref(upper_b), "headPart": ref(head_b),
        "normalMesh": ref(normal), "splitMesh": ref(split)})
    if not is_player:
        face = d.comp("UnitFaceController", {"m_Renderers": [ref(normal_renderer["id"])]})
        # The melee enemy keeps its model's own face: a face drawn at its start would shift the seeded
        # draws its fight tests were written against.
        if key != "Enemy Melee":
            faces = ["Face Happy", "Face Grumpy", "Face Sleepy"]
            face["fields"].update({"faceTexs": faces, "faceAfterTexs": [f + " After" for f in faces]})
        d.objects[0]["components"].append(face)
    if extend:
        extend(d, {"root": root, "visual": visual, "unit": unit, "hitbox": hitbox_collision, "combat": combat})
    # The first-person arm, from the wrist back towards the shoulder of the player's camera rig.
    wrist = next((o for o in d.objects if o["name"] == "Wrist"), None)
    if is_player and wrist:
        arm_mesh, arm_material = model_mesh("Model Arm")
        d.obj("ArmMesh", wrist["id"], [d.comp("MeshFilter", {"mesh": arm_mesh}),
                                       d.comp("MeshRenderer", {"materials": [arm_material]})], layer=wrist["layer"])
    write(rel, {"objects": d.objects}, key, "template")


def templates():
    unit_template("Player Unit", "templates/PlayerUnit.json", "Player", "Stats Player", PLAYER_LAYER,
                  ENEMY_LAYER, ["Unit Attack Swing"], True, "Model Player", "Model Weapon 1", make_combat.player_rig)
    unit_template("Enemy Melee", "templates/EnemyMelee.json", "Enemy", "Stats Enemy Melee", ENEMY_LAYER,
                  PLAYER_LAYER, ["Unit Attack Swing"], False, "Model Enemy Melee", "Model Weapon 3",
                  make_combat.melee_enemy)
    unit_template("Enemy Ranged", "templates/EnemyRanged.json", "Enemy", "Stats Enemy Ranged", ENEMY_LAYER,
                  PLAYER_LAYER, ["Unit Attack Throw"], False, "Model Enemy Ranged", "Model Weapon 2",
                  make_combat.ranged_enemy)


# ---- arena

def material(rel, key, color):
    write(rel, {"type": "Material", "fields": {"shader": "Lit", "color": color}}, key, "asset")


def cube(d, name, parent, size, material_key):
    """A child that draws its parent's box: a unit cube scaled to the box's size."""
    d.obj(name, parent, [d.comp("MeshFilter", {"mesh": "Cube"}),
                         d.comp("MeshRenderer", {"materials": [material_key]})], scale=size)


def prop(d, name, model, position, rotation=(0, 0, 0), scale=(1, 1, 1), parent=0):
    """A model drawn as it is, with no collider of its own."""
    mesh, mat = model_mesh(model)
    d.obj(name, parent, [d.comp("MeshFilter", {"mesh": mesh}), d.comp("MeshRenderer", {"materials": [mat]})],
          position=position, rotation=rotation, scale=scale)


def arena():
    material("materials/ArenaFloor.json", "Arena Floor", rgba("grass"))
    material("materials/ArenaWall.json", "Arena Wall", rgba("stone"))
    d = Doc()
    d.obj("Main Camera", 0, [d.comp("Camera", {"fieldOfView": 60, "clearFlags": 2,
                                               "backgroundColor": rgba("sky")})],
          position=(0, 9, -16), rotation=(28, 0, 0), tag="MainCamera")
    d.obj("Sun", 0, [d.comp("Light", {"type": 1, "intensity": 1})], rotation=(50, -30, 0))
    floor = d.obj("Floor", 0, [d.comp("BoxCollider", {"size": [30, 1, 30]}),
                               d.comp("NavMeshSurface", {"kind": 0, "source": 1, "size": [30, 1, 30]})],
                  position=(0, -0.5, 0))
    cube(d, "Floor Mesh", floor, (30, 1, 30), "Arena Floor")
    wall = d.obj("Wall", 0, [d.comp("BoxCollider", {"size": [10, 2, 1]}),
                             d.comp("NavMeshSurface", {"kind": 1, "source": 1, "size": [10, 2, 1]})],
                 position=(0, 1, 0))
    # The wall's box is drawn by five wall pieces (2 x 2.5 x 0.3 each) fitted to it.
    for i in range(5):
        prop(d, "Wall Piece %d" % (i + 1), "Model Wall", (-4 + 2 * i, -1, 0), scale=(1, 0.8, 3.3), parent=wall)
    prop(d, "Crate 1", "Model Crate Large", (-5.5, 0, 9), (0, 20, 0))
    prop(d, "Crate 2", "Model Crate Small", (-4.3, 0, 9.6), (0, -10, 0))
    prop(d, "Crate 3", "Model Crate Small", (-5.3, 1.0, 9.1), (0, 35, 0))
    prop(d, "Barrel", "Model Barrel Explosive", (5, 0, 8))
    prop(d, "Cart", "Model Cart", (6, 0, 2), (0, -30, 0))
    prop(d, "Door", "Model Door Wood", (0, 0, 14.5), (0, 180, 0))
    prop(d, "Dove", "Model Dove", (2.5, 2, 0), (0, 140, 0))
    d.obj("PlayerSpawn", 0, position=(0, 0, -6))
    d.obj("EnemySpawn", 0, position=(0, 0, 6))
    write("scenes/UnitArena.json", {"objects": d.objects}, "Unit Arena", "scene")


if __name__ == "__main__":
    stats()
    clips()
    templates()
    arena()
    for k, v in catalog.items():
        print('  "%s": {"kind": "%s", "path": "%s"},' % (k, v["kind"], v["path"]))
