#!/usr/bin/env python3
"""Builds the low-poly models as glTF 2.0 files under content/models/, flat shaded with palette vertex
colours on one white material, and puts their catalogue entries ("Model ...") in content/catalog.json.
Also draws the enemies' face textures (content/models/faces/).

Each model is one mesh of one primitive, so its mesh is "<key>#mesh0.0" (a skinned one
"<key>#mesh0.0 skin0"). The units' split body is skinned to the ragdoll's four bones (Core, Lower,
Upper, Head) with one bone a vertex, so the pieces follow the ragdoll. Units stand on y = 0 facing +z,
sized like make_units.py's rig.

Run from anywhere: python3 tools/make_models.py
"""
import base64
import json
import math
import os
import struct

from art_draw import Field, Image, capsule, circle, round_rect
from look import rgb
import content_doc

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
MODELS = "models"
entries = {}


def col(name, shade=1.0):
    r, g, b = rgb(name)
    return (r * shade, g * shade, b * shade, 1.0)


# ---- mesh building: flat-shaded parts, each face its own vertices

class Mesh:
    def __init__(self):
        self.pos, self.nrm, self.color, self.uv, self.joint, self.idx = [], [], [], [], [], []

    def tri(self, a, b, c, color, uvs=None, joint=0):
        n = norm(cross(sub(b, a), sub(c, a)))
        base = len(self.pos)
        for i, p in enumerate((a, b, c)):
            self.pos.append(p)
            self.nrm.append(n)
            self.color.append(color)
            self.uv.append(uvs[i] if uvs else (0.03, 0.03))
            self.joint.append(joint)
        self.idx.extend((base, base + 1, base + 2))

    def quad(self, a, b, c, d, color, uvs=None, joint=0):
        """Counter-clockwise seen from the front."""
        self.tri(a, b, c, color, uvs[:3] if uvs else None, joint)
        self.tri(a, c, d, color, (uvs[0], uvs[2], uvs[3]) if uvs else None, joint)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(v):
    ln = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2) or 1.0
    return (v[0] / ln, v[1] / ln, v[2] / ln)


def rot(p, euler):
    """Rotates by degrees about x, then y, then z."""
    x, y, z = p
    ax, ay, az = (math.radians(a) for a in euler)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    return (x, y, z)


def place(p, at, euler):
    q = rot(p, euler) if euler else p
    return (q[0] + at[0], q[1] + at[1], q[2] + at[2])


def box(m, size, at, color, euler=None, joint=0, taper=1.0, face_uv=False):
    """A box of `size` centred at `at`; `taper` scales the top face (a frustum)."""
    sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = sx * taper, sz * taper
    c = [(-sx, -sy, -sz), (sx, -sy, -sz), (sx, -sy, sz), (-sx, -sy, sz),
         (-tx, sy, -tz), (tx, sy, -tz), (tx, sy, tz), (-tx, sy, tz)]
    v = [place(p, at, euler) for p in c]
    front_uv = [(1, 1), (0, 1), (0, 0), (1, 0)] if face_uv else None
    m.quad(v[3], v[2], v[6], v[7], color, front_uv, joint)   # +z front
    m.quad(v[1], v[0], v[4], v[5], color, None, joint)       # -z
    m.quad(v[2], v[1], v[5], v[6], color, None, joint)       # +x
    m.quad(v[0], v[3], v[7], v[4], color, None, joint)       # -x
    m.quad(v[7], v[6], v[5], v[4], color, None, joint)       # top
    m.quad(v[0], v[1], v[2], v[3], color, None, joint)       # bottom


def cylinder(m, radius, height, at, color, sides=8, euler=None, joint=0, top_radius=None):
    """Along local y, centred at `at`."""
    tr = radius if top_radius is None else top_radius
    h = height / 2
    ring_b = [(radius * math.cos(2 * math.pi * i / sides), -h, radius * math.sin(2 * math.pi * i / sides))
              for i in range(sides)]
    ring_t = [(tr * math.cos(2 * math.pi * i / sides), h, tr * math.sin(2 * math.pi * i / sides))
              for i in range(sides)]
    b = [place(p, at, euler) for p in ring_b]
    t = [place(p, at, euler) for p in ring_t]
    cb = place((0, -h, 0), at, euler)
    ct = place((0, h, 0), at, euler)
    for i in range(sides):
        j = (i + 1) % sides
        m.quad(b[j], b[i], t[i], t[j], color, None, joint)
        if tr > 0:
            m.tri(ct, t[j], t[i], color, None, joint)
        m.tri(cb, b[i], b[j], color, None, joint)


def sphere(m, radius, at, color, rings=5, sides=8, joint=0, squash=(1, 1, 1)):
    def p(ri, si):
        th = math.pi * ri / rings
        ph = 2 * math.pi * si / sides
        return (at[0] + radius * squash[0] * math.sin(th) * math.cos(ph), at[1] + radius * squash[1] * math.cos(th),
                at[2] + radius * squash[2] * math.sin(th) * math.sin(ph))
    for ri in range(rings):
        for si in range(sides):
            a, b, c, d = p(ri, si), p(ri, si + 1), p(ri + 1, si + 1), p(ri + 1, si)
            if ri == 0:
                m.tri(a, c, d, color, None, joint)
            elif ri == rings - 1:
                m.tri(a, b, c, color, None, joint)
            else:
                m.quad(a, b, c, d, color, None, joint)


def prism(m, points, depth, at, color, euler=None, joint=0):
    """A flat outline (x, y points, counter-clockwise) extruded along z by depth, centred."""
    d = depth / 2
    front = [place((x, y, d), at, euler) for x, y in points]
    back = [place((x, y, -d), at, euler) for x, y in points]
    n = len(points)
    for i in range(1, n - 1):
        m.tri(front[0], front[i], front[i + 1], color, None, joint)
        m.tri(back[0], back[i + 1], back[i], color, None, joint)
    for i in range(n):
        j = (i + 1) % n
        m.quad(front[i], back[i], back[j], front[j], color, None, joint)


# ---- glTF writing

def write_gltf(rel, key, mesh, joints=None, texture=None, transparent=False):
    """joints: [(name, position)] makes a skin whose joint i is a node at that position."""
    path = os.path.join(ROOT, MODELS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    blob = bytearray()
    views, accessors = [], []

    def add(data, fmt, count, ctype, atype, target=None, minmax=None):
        while len(blob) % 4:
            blob.append(0)
        start = len(blob)
        for item in data:
            blob.extend(struct.pack(fmt, *item) if isinstance(item, tuple) else struct.pack(fmt, item))
        view = {"buffer": 0, "byteOffset": start, "byteLength": len(blob) - start}
        if target:
            view["target"] = target
        views.append(view)
        acc = {"bufferView": len(views) - 1, "componentType": ctype, "count": count, "type": atype}
        if minmax:
            acc["min"], acc["max"] = minmax
        accessors.append(acc)
        return len(accessors) - 1

    n = len(mesh.pos)
    mins = [min(p[i] for p in mesh.pos) for i in range(3)]
    maxs = [max(p[i] for p in mesh.pos) for i in range(3)]
    attrs = {
        "POSITION": add(mesh.pos, "<3f", n, 5126, "VEC3", 34962, (mins, maxs)),
        "NORMAL": add(mesh.nrm, "<3f", n, 5126, "VEC3", 34962),
        "COLOR_0": add(mesh.color, "<4f", n, 5126, "VEC4", 34962),
        "TEXCOORD_0": add(mesh.uv, "<2f", n, 5126, "VEC2", 34962),
    }
    if joints:
        attrs["JOINTS_0"] = add([(j, 0, 0, 0) for j in mesh.joint], "<4H", n, 5123, "VEC4", 34962)
        attrs["WEIGHTS_0"] = add([(1.0, 0.0, 0.0, 0.0)] * n, "<4f", n, 5126, "VEC4", 34962)
    indices = add(mesh.idx, "<I", len(mesh.idx), 5125, "SCALAR", 34963)
    material = {"name": key, "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0,
                                                      "roughnessFactor": 1}}
    if transparent:
        material["alphaMode"] = "BLEND"
        material["pbrMetallicRoughness"]["baseColorFactor"] = [1, 1, 1, 0.55]
    doc = {"asset": {"version": "2.0", "generator": "tools/make_models.py"},
           "scene": 0, "scenes": [{"nodes": [0]}],
           "nodes": [{"name": os.path.splitext(os.path.basename(rel))[0], "mesh": 0}],
           "meshes": [{"primitives": [{"attributes": attrs, "indices": indices, "material": 0}]}],
           "materials": [material]}
    if texture:
        doc["images"] = [{"uri": os.path.relpath(os.path.join(ROOT, texture), os.path.dirname(path))}]
        doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987}]
        doc["textures"] = [{"source": 0, "sampler": 0}]
        material["pbrMetallicRoughness"]["baseColorTexture"] = {"index": 0}
    if joints:
        ibm = []
        for _, (x, y, z) in joints:
            ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
        inverse = add(ibm, "<16f", len(joints), 5126, "MAT4")
        first = len(doc["nodes"])
        for name, p in joints:
            doc["nodes"].append({"name": name, "translation": list(p)})
        doc["scenes"][0]["nodes"] += list(range(first, first + len(joints)))
        doc["skins"] = [{"joints": list(range(first, first + len(joints))), "inverseBindMatrices": inverse}]
        doc["nodes"][0]["skin"] = 0
    doc["accessors"] = accessors
    doc["bufferViews"] = views
    doc["buffers"] = [{"byteLength": len(blob),
                       "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}]
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    entries[key] = {"kind": "template", "path": MODELS + "/" + rel}


# ---- faces: drawn on a white card; the body's face quad maps the whole card, every other face samples
# its white corner, so only the face shows the texture

FACES = ["happy", "grumpy", "sleepy"]


def face_png(rel, mood, after):
    s = 64
    img = Image(s, s)
    img.paint(Field(s, s, [-100.0] * (s * s)), (1, 1, 1, 1))
    ink = rgb("ink") + (1.0,)
    F = Field.of
    if after:   # angry: slanted brows, open mouth
        for side in (-1, 1):
            img.paint(F(s, s, circle(32 + side * 12, 30, 5)), ink)
            img.paint(F(s, s, capsule(32 + side * 20, 19, 32 + side * 6, 25, 2.5)), ink)
        img.paint(F(s, s, round_rect(24, 42, 40, 52, 5)), rgb("red_dark") + (1.0,))
    else:
        for side in (-1, 1):
            if mood == "sleepy":
                img.paint(F(s, s, capsule(32 + side * 16, 31, 32 + side * 8, 31, 2.5)), ink)
            else:
                img.paint(F(s, s, circle(32 + side * 12, 30, 4.5)), ink)
        if mood == "grumpy":
            img.paint(F(s, s, capsule(26, 46, 38, 46, 2.5)), ink)
        else:
            img.paint(F(s, s, capsule(25, 43, 32, 47, 2.5)).union(F(s, s, capsule(32, 47, 39, 43, 2.5))), ink)
    path = os.path.join(ROOT, MODELS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.png(path)
    key = "Face " + mood.capitalize() + (" After" if after else "")
    with open(path[:-4] + ".json", "w") as f:
        json.dump({"type": "Texture", "fields": {"width": s, "height": s, "file": MODELS + "/" + rel}}, f, indent=1)
        f.write("\n")
    entries[key] = {"kind": "asset", "path": MODELS + "/" + rel[:-4] + ".json"}


# ---- units

CORE, LOWER, UPPER, HEAD = 0, 1, 2, 3
BONES = [("Core", (0, 1.0, 0)), ("Lower", (0, 0.5, 0)), ("Upper", (0, 1.35, 0)), ("Head", (0, 1.75, 0))]


def humanoid(m, suit, trim, kind):
    """The body in its four parts, joint per part: legs (lower), hips (core), chest and arms (upper), head."""
    skin = col("skin")
    shoes = col("ink", 1.3)
    for side in (-1, 1):
        box(m, (0.2, 0.72, 0.24), (side * 0.13, 0.42, 0), trim, joint=LOWER)
        box(m, (0.24, 0.1, 0.32), (side * 0.13, 0.05, 0.03), shoes, joint=LOWER)
    box(m, (0.5, 0.26, 0.3), (0, 0.88, 0), trim, joint=CORE)
    wide = {"melee": 1.2, "boss": 1.35}.get(kind, 1.0)
    box(m, (0.56 * wide, 0.5, 0.34), (0, 1.26, 0), suit, joint=UPPER, taper=1.08)
    box(m, (0.6 * wide, 0.12, 0.36), (0, 1.5, 0), suit, joint=UPPER)
    for side in (-1, 1):
        box(m, (0.16, 0.56, 0.18), (side * (0.28 * wide + 0.1), 1.2, 0), suit, joint=UPPER, taper=0.9)
        box(m, (0.14, 0.14, 0.14), (side * (0.28 * wide + 0.1), 0.86, 0), skin, joint=UPPER)
    box(m, (0.4, 0.4, 0.38), (0, 1.78, 0), skin, joint=HEAD, face_uv=False)
    # The face: a thin card on the front of the head, mapped to the whole face texture.
    box(m, (0.34, 0.3, 0.01), (0, 1.77, 0.195), skin, joint=HEAD, face_uv=True)
    if kind == "player":
        box(m, (0.44, 0.1, 0.42), (0, 2.02, 0), col("blue_dark"), joint=HEAD)
    elif kind == "melee":
        box(m, (0.42, 0.12, 0.4), (0, 2.03, 0), col("red_dark"), joint=HEAD)
        box(m, (0.46, 0.08, 0.06), (0, 1.92, 0.19), col("ink"), joint=HEAD)
    elif kind == "ranged":
        box(m, (0.46, 0.2, 0.44), (0, 2.06, -0.02), col("purple_dark"), joint=HEAD, taper=0.5)
        box(m, (0.3, 0.36, 0.14), (0, 1.3, -0.24), col("wood"), joint=UPPER)
    elif kind == "boss":
        for side in (-1, 1):
            cylinder(m, 0.07, 0.3, (side * 0.16, 2.08, 0), col("sand"), sides=6, euler=(0, 0, -side * 25),
                     joint=HEAD, top_radius=0)
        box(m, (0.7, 0.16, 0.4), (0, 1.58, -0.02), col("gold"), joint=UPPER)


UNIT_LOOKS = {
    "player": ("Model Player", col("player"), col("blue_dark")),
    "melee": ("Model Enemy Melee", col("melee"), col("ink", 1.6)),
    "ranged": ("Model Enemy Ranged", col("ranged"), col("ink", 1.6)),
    "boss": ("Model Boss", col("boss"), col("red_dark")),
}


def units():
    for mood in FACES:
        face_png("faces/%s.png" % mood, mood, False)
        face_png("faces/%s_after.png" % mood, mood, True)
    for kind, (key, suit, trim) in UNIT_LOOKS.items():
        scale = 1.5 if kind == "boss" else 1.0
        face = None if kind == "player" else "models/faces/happy.png"  # the enemies' first face
        whole = Mesh()
        humanoid(whole, suit, trim, kind)
        if scale != 1.0:
            whole.pos = [(x * scale, y * scale, z * scale) for x, y, z in whole.pos]
        write_gltf("units/%s.gltf" % kind, key, whole, texture=face)
        split = Mesh()
        humanoid(split, suit, trim, kind)
        split.pos = [(x * scale, y * scale, z * scale) for x, y, z in split.pos]
        bones = [(n, tuple(c * scale for c in p)) for n, p in BONES]
        write_gltf("units/%s_split.gltf" % kind, key + " Split", split, joints=bones, texture=face)


def arm():
    m = Mesh()
    box(m, (0.12, 0.12, 0.5), (0, 0, -0.25), col("player"), taper=1.0)
    box(m, (0.14, 0.14, 0.08), (0, 0, -0.02), col("blue_dark"))
    box(m, (0.1, 0.12, 0.14), (0, 0, 0.07), col("skin"))
    box(m, (0.05, 0.05, 0.08), (0.06, 0.03, 0.08), col("skin_dark"))
    write_gltf("units/arm.gltf", "Model Arm", m)


# ---- weapons: grip at the origin, the blade along +z, growing with the level

def weapon(level):
    m = Mesh()
    s = 0.7 + 0.06 * level
    wood, dark, steel = col("wood"), col("wood_dark"), col("steel")
    gold = col("gold")

    def grip(length, r=0.03, c=dark):
        cylinder(m, r * s, length * s, (0, 0, length * s / 2 - 0.08 * s), c, sides=6, euler=(90, 0, 0))

    def blade(length, width, c=steel, start=0.12, thick=0.025):
        L, W = length * s, width * s
        prism(m, [(-W / 2, 0), (W / 2, 0), (W / 2, L * 0.85), (0, L), (-W / 2, L * 0.85)], thick * s,
              (0, 0, start * s), c, euler=(90, 0, 0))

    def guard(width, c=gold):
        box(m, (width * s, 0.05 * s, 0.06 * s), (0, 0, 0.11 * s), c)

    if level == 1:
        grip(0.3, 0.035)
        cylinder(m, 0.05 * s, 0.5 * s, (0, 0, 0.45 * s), wood, sides=7, euler=(90, 0, 0), top_radius=0.08 * s)
    elif level == 2:
        grip(0.18, 0.03, col("ink"))
        blade(0.28, 0.07, start=0.1)
    elif level == 3:
        grip(0.25, 0.028, col("ink"))
        cylinder(m, 0.035 * s, 0.6 * s, (0, 0, 0.45 * s), wood, sides=8, euler=(90, 0, 0), top_radius=0.06 * s)
    elif level == 4:
        grip(0.2, 0.03, col("ink"))
        blade(0.5, 0.12)
    elif level == 5:
        grip(0.22)
        guard(0.24)
        blade(0.55, 0.08)
    elif level == 6:
        cylinder(m, 0.03 * s, 0.9 * s, (0, 0, 0.35 * s), wood, sides=6, euler=(90, 0, 0))
        prism(m, [(0, -0.08), (0.28, -0.16), (0.3, 0.16), (0, 0.08)], 0.04, (0.02 * s, 0, 0.68 * s), steel,
              euler=(90, 0, 0))
    elif level == 7:
        grip(0.28, 0.028, col("ink"))
        cylinder(m, 0.07 * s, 0.02 * s, (0, 0, 0.12 * s), gold, sides=8, euler=(90, 0, 0))
        blade(0.8, 0.05, thick=0.02)
    elif level == 8:
        cylinder(m, 0.035 * s, 0.8 * s, (0, 0, 0.3 * s), dark, sides=6, euler=(90, 0, 0))
        box(m, (0.36 * s, 0.18 * s, 0.18 * s), (0, 0, 0.72 * s), col("steel_dark"))
        box(m, (0.08 * s, 0.08 * s, 0.08 * s), (0, 0, 0.72 * s), gold)
    elif level == 9:
        grip(0.3)
        guard(0.4)
        blade(0.95, 0.13)
    elif level == 10:
        grip(0.3, c=col("ink"))
        guard(0.38)
        blade(0.9, 0.14, c=col("orange"))
        blade(0.75, 0.06, c=gold, thick=0.03)
    elif level == 11:
        cylinder(m, 0.035 * s, 0.95 * s, (0, 0, 0.38 * s), col("ink"), sides=6, euler=(90, 0, 0))
        for side in (-1, 1):
            prism(m, [(0, -0.1), (side * 0.3, -0.2), (side * 0.32, 0.2), (0, 0.1)][::side], 0.05,
                  (0, 0, 0.72 * s), col("ice"), euler=(90, 0, 0))
        box(m, (0.08 * s, 0.08 * s, 0.08 * s), (0, 0, 0.86 * s), gold)
    else:
        grip(0.34, 0.035, col("ink"))
        prism(m, [(-0.3, -0.02), (0.3, -0.02), (0.2, 0.06), (-0.2, 0.06)], 0.08, (0, 0, 0.12 * s), gold,
              euler=(90, 0, 0))
        blade(1.1, 0.2, c=col("purple_dark"), start=0.16, thick=0.04)
        blade(0.95, 0.08, c=steel, start=0.16, thick=0.05)
        box(m, (0.07 * s, 0.07 * s, 0.07 * s), (0, 0, 0.14 * s), col("red"))
    write_gltf("weapons/weapon_%d.gltf" % level, "Model Weapon %d" % level, m)


# ---- level pieces and props

def props():
    stone, stone_d = col("stone"), col("stone_dark")
    wood, wood_d = col("wood"), col("wood_dark")

    m = Mesh()
    box(m, (2, 0.1, 2), (0, -0.05, 0), col("grass"))
    box(m, (1.9, 0.02, 1.9), (0, 0.01, 0), col("grass", 1.06))
    write_gltf("props/floor_tile.gltf", "Model Floor Tile", m)

    m = Mesh()
    box(m, (2, 2.5, 0.3), (0, 1.25, 0), stone)
    box(m, (2.1, 0.2, 0.4), (0, 2.55, 0), stone_d)
    write_gltf("props/wall.gltf", "Model Wall", m)

    for name, panel, trim in (("wood", wood, wood_d), ("red", col("red"), col("red_dark")),
                              ("steel", col("steel"), col("steel_dark"))):
        m = Mesh()
        box(m, (1.2, 2.2, 0.12), (0, 1.1, 0), trim)
        box(m, (1.0, 2.0, 0.14), (0, 1.05, 0), panel)
        if name == "steel":
            for y in (0.5, 1.05, 1.6):
                box(m, (1.02, 0.06, 0.16), (0, y, 0), trim)
        else:
            box(m, (0.8, 0.7, 0.16), (0, 1.5, 0), trim)
        cylinder(m, 0.05, 0.08, (0.38, 1.0, 0.1), col("gold"), sides=6, euler=(90, 0, 0))
        write_gltf("props/door_%s.gltf" % name, "Model Door " + name.capitalize(), m)

    m = Mesh()
    box(m, (1.2, 1.6, 0.04), (0, 0.8, 0), col("glass"))
    write_gltf("props/glass.gltf", "Model Glass", m, transparent=True)
    m = Mesh()
    for (x, y, w, h, rz) in ((-0.35, 0.3, 0.45, 0.55, 12), (0.3, 0.25, 0.5, 0.45, -8), (-0.3, 1.2, 0.5, 0.5, 20),
                             (0.32, 1.25, 0.45, 0.6, -15), (0.02, 0.78, 0.3, 0.35, 40)):
        prism(m, [(-w / 2, -h / 2), (w / 2, -h / 3), (w / 3, h / 2), (-w / 2, h / 3)], 0.04, (x, y, 0), col("glass"),
              euler=(0, 0, rz))
    write_gltf("props/glass_broken.gltf", "Model Glass Broken", m, transparent=True)

    m = Mesh()
    for i in range(5):
        h = 0.25 * (i + 1)
        box(m, (1.6, h, 0.4), (0, h / 2, 0.4 * i), stone if i % 2 == 0 else stone_d)
    write_gltf("props/stairs.gltf", "Model Stairs", m)

    m = Mesh()
    box(m, (1.0, 0.5, 1.6), (0, 0.65, 0), wood, taper=1.1)
    box(m, (1.1, 0.08, 1.7), (0, 0.92, 0), wood_d)
    for x in (-0.55, 0.55):
        for z in (-0.55, 0.55):
            cylinder(m, 0.2, 0.08, (x, 0.22, z), col("ink", 1.4), sides=8, euler=(0, 0, 90))
    cylinder(m, 0.03, 0.8, (0, 0.75, 1.1), wood_d, sides=6, euler=(90, 0, 0))
    write_gltf("props/cart.gltf", "Model Cart", m)

    m = Mesh()
    cylinder(m, 0.32, 0.9, (0, 0.45, 0), col("red"), sides=10)
    for y in (0.15, 0.75):
        cylinder(m, 0.335, 0.07, (0, y, 0), col("ink", 1.4), sides=10)
    prism(m, [(0, 0.12), (-0.08, -0.02), (0.02, 0), (-0.02, -0.14), (0.08, 0.02), (-0.02, 0)], 0.02,
          (0, 0.45, 0.33), col("gold"))
    write_gltf("props/barrel_explosive.gltf", "Model Barrel Explosive", m)

    for name, size in (("small", 0.6), ("large", 1.0)):
        m = Mesh()
        box(m, (size, size, size), (0, size / 2, 0), wood)
        e = 0.08 * size / 0.6
        for dx, dz in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
            box(m, (e, size + 0.01, e), (dx * (size / 2 - e / 2 + 0.005), size / 2, dz * (size / 2 - e / 2 + 0.005)), wood_d)
        for y in (0.005, size - 0.005):
            box(m, (size + 0.01, e, e), (0, y, size / 2), wood_d)
            box(m, (size + 0.01, e, e), (0, y, -size / 2), wood_d)
        box(m, (size * 1.3, e, 0.01), (0, size / 2, size / 2 + 0.006), wood_d, euler=(0, 0, 45))
        write_gltf("props/crate_%s.gltf" % name, "Model Crate " + name.capitalize(), m)

    m = Mesh()
    sphere(m, 0.14, (0, 0.2, 0), col("white"), squash=(0.8, 0.8, 1.3))
    sphere(m, 0.08, (0, 0.3, 0.17), col("white"))
    cylinder(m, 0.025, 0.06, (0, 0.29, 0.26), col("orange"), sides=5, euler=(90, 0, 0), top_radius=0)
    for side in (-1, 1):
        prism(m, [(0, -0.1), (side * 0.32, 0.05), (0, 0.12)][::side], 0.02, (side * 0.1, 0.24, 0),
              col("white", 0.92), euler=(90, 0, 0))
    prism(m, [(-0.06, 0), (0.06, 0), (0.1, -0.16), (-0.1, -0.16)], 0.02, (0, 0.22, -0.16), col("white", 0.9),
          euler=(90, 0, 0))
    write_gltf("props/dove.gltf", "Model Dove", m)

    m = Mesh()
    for i in range(8):
        y = -0.14 * i
        if i % 2 == 0:
            box(m, (0.1, 0.16, 0.025), (0, y, 0), col("steel_dark"))
        else:
            box(m, (0.025, 0.16, 0.1), (0, y, 0), col("steel"))
    box(m, (0.3, 0.06, 0.3), (0, 0.08, 0), col("ink", 1.4))
    write_gltf("props/chain.gltf", "Model Chain", m)


if __name__ == "__main__":
    units()
    arm()
    for lvl in range(1, 13):
        weapon(lvl)
    props()
    content_doc.update_catalog(entries, lambda key, entry: entry["path"].startswith(MODELS + "/"))
