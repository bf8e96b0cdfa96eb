#!/usr/bin/env python3
"""Writes the level scenes 1 to 3 and the enemy table they spawn from.

Each level is an upper floor whose far end is a glass pane, a glass fall to the ground floor, and on the
ground floor a wall with a door; level 3 plays the rooms on either side of the door as two floors. The
player's unit is a copy of the "Player Unit" template (run tools/make_units.py first when it changes),
with a sensor tagged "Player" that opens doors. Enemies come from spawn points through the enemy table,
whose templates are named in ENEMY_TEMPLATES below.

Run from the repository root: python3 tools/make_levels.py. The documents are checked in; run this again
after changing it.
"""
import copy
import json
import os

from content_doc import Doc

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# The enemy templates the levels spawn, by the table's lists.
ENEMY_TEMPLATES = {
    "UMeleEnemy": ["Enemy Melee"],
    "URangeEnemy": ["Enemy Ranged"],
    "EMeleEnemy": [],
    "ERangeEnemy": [],
    "BMeleEnemy": [],
    "BRangeEnemy": [],
}
U_ENEMY = 1
MELEE, RANGED = 1, 2

SENSOR_LAYER = 2  # no weapon or projectile aims at it
UPPER_Y = 6.0     # the upper floor's walking height; the ground floor's is 0
DOOR_Z = 22.0


def ref(i):
    return {"ref": i}


class Level(Doc):
    def box(self, name, parent, center, size, material, walkable=True, obstacle=False, components=()):
        """A box of `size` centred at `center`: a collider, a navigation surface and its drawn cube."""
        comps = [self.comp("BoxCollider", {"size": list(size)})]
        if walkable or obstacle:
            comps.append(self.comp("NavMeshSurface", {"kind": 1 if obstacle else 0, "source": 1,
                                                      "size": list(size)}))
        comps += list(components)
        oid = self.obj(name, parent, comps, position=center)
        self.obj(name + " Mesh", oid, [self.comp("MeshFilter", {"mesh": "Cube"}),
                                       self.comp("MeshRenderer", {"materials": [material]})], scale=size)
        return oid

    def level_controller(self, root, floors, player):
        """The level controller over the floors (component ids) with its combat manager; answers it."""
        combat = self.comp("LevelCombatManager", {"delayNextTarget": 2})
        controller = self.comp("LevelController", {"floors": [ref(f) for f in floors], "playerUnit": ref(player),
                                                   "levelCombatManager": ref(combat["id"])})
        self.obj("LevelController", root, [controller, combat])
        return controller

    def sun(self, root):
        self.obj("Sun", root, [self.comp("Light", {"type": 1, "intensity": 1})], rotation=(50, -30, 0))

    def write(self, number):
        with open(os.path.join(ROOT, "scenes", "levels", "Level_%d.json" % number), "w") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")

    def place(self, objects, parent, name, position, rotation=None, scale=None):
        """Copies a template's objects under parent with fresh ids and their references remapped; its root
        takes name and position (and rotation and scale when given). Answers (root id, {old id: new id},
        {old component id: the copied component})."""
        remap = {}
        for o in objects:
            remap[o["id"]] = self.new_id()
            for c in o["components"]:
                if "id" in c:
                    remap[c["id"]] = self.new_id()

        def fix(value):
            if isinstance(value, dict):
                if set(value) == {"ref"} and isinstance(value["ref"], int):
                    return {"ref": remap.get(value["ref"], value["ref"])}
                return {k: fix(v) for k, v in value.items()}
            if isinstance(value, list):
                return [fix(v) for v in value]
            return value

        root, comps = None, {}
        for o in objects:
            o = copy.deepcopy(o)
            o["id"] = remap[o["id"]]
            o["parent"] = remap.get(o.get("parent", 0), parent)
            for c in o["components"]:
                if "id" in c:
                    comps[c["id"]] = c
                    c["id"] = remap[c["id"]]
                c["fields"] = fix(c.get("fields", {}))
            if o["parent"] == parent:
                o["name"] = name
                o["position"] = list(position)
                if rotation is not None:
                    o["rotation"] = list(rotation)
                if scale is not None:
                    o["scale"] = list(scale)
                root = o["id"]
            self.objects.append(o)
        return root, remap, comps

    def player(self, parent, position):
        """A copy of the player's unit template, with the door sensor."""
        with open(os.path.join(ROOT, "units", "templates", "PlayerUnit.json")) as f:
            template = json.load(f)["objects"]
        root, _, comps = self.place(template, parent, "Player", position)
        unit = next(c["id"] for c in comps.values() if c["type"] == "UnitController")
        self.obj("DoorSensor", root, [self.comp("SphereCollider", {"isTrigger": True, "radius": 0.3})],
                 layer=SENSOR_LAYER, tag="Player", position=(0, 1, 0))
        return unit

    def floor(self, parent, name, spawns, transition=None):
        holders = []
        oid = self.obj(name, parent)
        for i, (attack, at) in enumerate(spawns):
            holder = self.comp("EnemyMetadataHolder", {"data": {"enemyType": U_ENEMY, "attackType": attack},
                                                       "database": "EnemyDatabase"})
            self.obj("Spawn %d" % (i + 1), oid, [holder], position=at)
            holders.append(ref(holder["id"]))
        fields = {"enemies": [], "enemiesData": holders}
        if transition is not None:
            fields["floorTransition"] = ref(transition)
        floor = self.comp("FloorController", fields)
        self.objects[[o["id"] for o in self.objects].index(oid)]["components"].append(floor)
        return floor["id"]

    def glass(self, parent, z_from, z_to, y=UPPER_Y):
        """The pane at the end of a floor at height `y` and the fall from it to the floor 6 below."""
        z = (z_from + z_to) / 2
        pane = self.obj("Glass", parent, position=(0, y - 0.25, z))
        intact = self.box("Glass Intact", pane, (0, 0, 0), (12, 0.5, z_to - z_from), "Level Glass")
        broken = self.obj("Glass Broken", pane, active=False)
        for i, x in enumerate((-4, 0, 4)):
            self.obj("Shard %d" % (i + 1), broken, [self.comp("MeshFilter", {"mesh": "Cube"}),
                                                    self.comp("MeshRenderer", {"materials": ["Level Glass"]})],
                     position=(x, -3, 0), rotation=(20 * i, 35 * i, 10), scale=(1.2, 0.1, 0.8))
        waypoint = self.obj("Glass Waypoint", parent, position=(0, y, z))
        below = y - UPPER_Y
        landing = self.obj("Landing Waypoint", parent, position=(0, int(below) if below == int(below) else below, z))
        transition = self.comp("GlassFallTransition", {"glassWaypoint": ref(waypoint),
                                                       "landingWaypoint": ref(landing),
                                                       "glassIntact": ref(intact), "glassBroken": ref(broken),
                                                       "fallDuration": 0.8})
        self.objects[[o["id"] for o in self.objects].index(pane)]["components"].append(transition)
        return transition["id"]

    def door(self, parent, z, y=0):
        walls = self.obj("Door Wall", parent, [self.comp("LevelWallBuilder")])
        for side in (-1, 1):
            self.box("Wall %s" % ("Left" if side < 0 else "Right"), walls, (side * 3.75, y + 1.5, z), (4.5, 3, 0.5),
                     "Arena Wall", walkable=False, obstacle=True)
        trigger = self.comp("BoxCollider", {"isTrigger": True, "size": [3, 3, 1], "center": [0, 1.5, 0]})
        door = self.comp("DoorController", {"thisCollider": ref(trigger["id"])})
        oid = self.obj("Door", walls, [trigger, self.comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
                                       door], position=(0, y, z))
        opening = self.obj("Door Open", oid, active=False)
        for side in (-1, 1):
            self.obj("Leaf", opening, [self.comp("MeshFilter", {"mesh": "Cube"}),
                                       self.comp("MeshRenderer", {"materials": ["Level Door"]})],
                     position=(side * 1.4, 1.25, side * 0.6), rotation=(0, side * 80, 0), scale=(1.4, 2.5, 0.1))
        looks = []
        for i, color in enumerate(("Level Door", "Arena Wall")):
            look = self.obj("Look %d" % (i + 1), oid, [self.comp("MeshFilter", {"mesh": "Cube"}),
                                                       self.comp("MeshRenderer", {"materials": [color]})],
                            position=(0, 1.25, 0), scale=(3, 2.5, 0.1), active=i == 0)
            looks.append(ref(look))
        door["fields"].update({"openAnimObject": ref(opening), "visuals": looks})


def level(number, floors_spec):
    """floors_spec: (upper spawns, ground spawns before the door, ground spawns after the door, split)
    where split plays the room after the door as a floor of its own."""
    upper, before, after, split = floors_spec
    d = Level()
    root = d.obj("Level_%d" % number)
    d.box("Upper Floor", root, (0, UPPER_Y - 0.5, -2.5), (12, 1, 19), "Arena Floor")
    d.box("Ground Floor", root, (0, -0.5, 20), (12, 1, 30), "Arena Floor")
    transition = d.glass(root, 7, 11)
    d.door(root, DOOR_Z)
    player = d.player(root, (0, UPPER_Y, -10))
    floors = [d.floor(root, "Floor 1", upper, transition)]
    if split:
        floors.append(d.floor(root, "Floor 2", before))
        floors.append(d.floor(root, "Floor 3", after))
    else:
        floors.append(d.floor(root, "Floor 2", before + after))
    d.level_controller(root, floors, player)
    d.sun(root)
    d.write(number)


ENEMY_GAP = 4.5  # along a floor, between two enemies
GLASS_LENGTH = 4


def tower(number, floors):
    """A level of floors in play order, each (attacks, end): the attack kinds of its enemies, met in that
    order, and how the floor ends: "glass" drops the player to a floor 6 lower, "door" leads through a
    wall into the next room at the same height, None ends the level. The first floor stands as high as
    the glass falls need."""
    d = Level()
    root = d.obj("Level_%d" % number)
    y = UPPER_Y * sum(1 for _, end in floors if end == "glass")
    z = 0.0
    storey_from = -4.0
    start = (0, y, -2)
    player = None
    pending = []  # (floor object's spawns, transition) made once the storey is known
    floor_ids = []
    storey = 1
    for i, (attacks, end) in enumerate(floors):
        spawns = []
        for k, attack in enumerate(attacks):
            x = (0, 2, -2, 1, -1)[k % 5]
            spawns.append((attack, (x, y, z + 6 + ENEMY_GAP * k)))
        z_end = z + 6 + ENEMY_GAP * len(attacks)
        transition = None
        if end == "glass":
            d.box("Storey %d" % storey, root, (0, y - 0.5, (storey_from + z_end) / 2), (12, 1, z_end - storey_from),
                  "Arena Floor")
            transition = d.glass(root, z_end, z_end + GLASS_LENGTH, y)
            storey += 1
            storey_from = z_end - 2
            y -= UPPER_Y
            z = z_end + GLASS_LENGTH
        elif end == "door":
            d.door(root, z_end, y)
            z = z_end + 1
        else:
            d.box("Storey %d" % storey, root, (0, y - 0.5, (storey_from + z_end + 4) / 2),
                  (12, 1, z_end + 4 - storey_from), "Arena Floor")
        floor_ids.append(d.floor(root, "Floor %d" % (i + 1), spawns, transition))
    player = d.player(root, start)
    d.level_controller(root, floor_ids, player)
    d.sun(root)
    d.write(number)


def materials():
    for name, color in (("Glass", [0.6, 0.85, 0.95, 0.5]), ("Door", [0.45, 0.3, 0.2, 1])):
        with open(os.path.join(ROOT, "units", "materials", "Level%s.json" % name), "w") as f:
            json.dump({"type": "Material", "fields": {"shader": "Lit", "color": color}}, f, indent=1)
            f.write("\n")


def enemy_table():
    with open(os.path.join(ROOT, "assets", "tables", "EnemyDatabase.json"), "w") as f:
        json.dump({"type": "EnemyDatabase", "fields": ENEMY_TEMPLATES}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    materials()
    enemy_table()
    # Melee only on level 1; ranged enemies join from level 2.
    level(1, ([(MELEE, (0, UPPER_Y, -2)), (MELEE, (1.5, UPPER_Y, 4))],
              [(MELEE, (0, 0, 16))], [(MELEE, (-1, 0, 28))], False))
    level(2, ([(MELEE, (0, UPPER_Y, -2)), (RANGED, (2, UPPER_Y, 5))],
              [(MELEE, (0, 0, 15)), (RANGED, (-2, 0, 19))], [(MELEE, (1, 0, 28))], False))
    level(3, ([(MELEE, (0, UPPER_Y, -3)), (MELEE, (-2, UPPER_Y, 3))],
              [(MELEE, (1, 0, 14)), (RANGED, (-2, 0, 18))], [(RANGED, (2, 0, 27)), (MELEE, (0, 0, 31))], True))
    # From level 5 on, more enemies and a growing share of them ranged, over two to four floors. Levels 4,
    # 8 and 12 hold bosses and are made apart.
    M, R = MELEE, RANGED
    tower(5, [([M, M, R], "glass"), ([M, R], "door"), ([M, M], None)])
    tower(6, [([M, R, M], "door"), ([M, R], "glass"), ([M, R, M], None)])
    tower(7, [([M, R, M], "glass"), ([R, M, R], "door"), ([M, R, M], None)])
    tower(9, [([M, R, M], "glass"), ([R, M], "door"), ([M, R, R], "glass"), ([M, R], None)])
    tower(10, [([M, R, M], "glass"), ([R, M, R], "door"), ([M, R, R], "glass"), ([M, R], None)])
    tower(11, [([M, R, M], "door"), ([R, M, R, M], "glass"), ([R, M, R], "glass"), ([M, R], None)])
