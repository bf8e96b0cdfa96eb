"""A tiny anti-aliased painter in pure Python: shapes as signed-distance fields (negative inside, in
pixels), painted in layers onto an RGBA image and written as PNG with zlib.

Image space has y down (PNG rows top first). A Field holds one distance per pixel, so a shape is
evaluated once and then grown, shrunk, moved and combined cheaply.
"""
import math
import struct
import zlib

FAR = 1.0e4


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


class Field:
    def __init__(self, w, h, values):
        self.w, self.h, self.v = w, h, values

    @staticmethod
    def of(w, h, fn, box=None, margin=40):
        """Evaluates fn(x, y) at pixel centres inside box (x0, y0, x1, y1) grown by margin; FAR elsewhere."""
        v = [FAR] * (w * h)
        if box is None:
            x0, y0, x1, y1 = 0, 0, w, h
        else:
            x0 = max(0, int(box[0] - margin))
            y0 = max(0, int(box[1] - margin))
            x1 = min(w, int(box[2] + margin) + 1)
            y1 = min(h, int(box[3] + margin) + 1)
        for y in range(y0, y1):
            row = y * w
            py = y + 0.5
            for x in range(x0, x1):
                v[row + x] = fn(x + 0.5, py)
        return Field(w, h, v)

    def grow(self, r):
        return Field(self.w, self.h, [d - r for d in self.v])

    def union(self, *others):
        v = list(self.v)
        for o in others:
            v = [a if a < b else b for a, b in zip(v, o.v)]
        return Field(self.w, self.h, v)

    def cut(self, other):
        return Field(self.w, self.h, [a if a > -b else -b for a, b in zip(self.v, other.v)])

    def meet(self, other):
        return Field(self.w, self.h, [a if a > b else b for a, b in zip(self.v, other.v)])

    def shift(self, dx, dy):
        w, h, v = self.w, self.h, self.v
        out = [FAR] * (w * h)
        for y in range(h):
            sy = y - dy
            if 0 <= sy < h:
                for x in range(w):
                    sx = x - dx
                    if 0 <= sx < w:
                        out[y * w + x] = v[sy * w + sx]
        return Field(w, h, out)

    def bounds(self):
        """The pixel box (x0, y0, x1, y1) of the inside."""
        xs, ys = [], []
        for i, d in enumerate(self.v):
            if d < 0:
                xs.append(i % self.w)
                ys.append(i // self.w)
        if not xs:
            return (0, 0, 0, 0)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, field, color, soft=1.0, gradient=None):
        """Paints the inside of field in color (r, g, b, a in 0..1), edges anti-aliased over `soft` pixels.
        gradient(x, y) -> colour overrides color per pixel."""
        inv = 1.0 / soft
        w = self.w
        for i, d in enumerate(field.v):
            if d >= 0.5 * soft:
                continue
            cov = clamp01(0.5 - d * inv)
            if cov <= 0.0:
                continue
            c = gradient(i % w, i // w) if gradient else color
            a = c[3] * cov
            if a <= 0.0:
                continue
            p = self.px[i]
            out_a = a + p[3] * (1.0 - a)
            if out_a <= 0.0:
                continue
            for k in range(3):
                p[k] = (c[k] * a + p[k] * p[3] * (1.0 - a)) / out_a
            p[3] = out_a

    def png(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(int(round(clamp01(c) * 255)) for c in p)

        def chunk(tag, data):
            c = struct.pack(">I", len(data)) + tag + data
            return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n"
        data += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        data += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


# ---- distance functions (pixel units)

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def round_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hw, hh = (x1 - x0) * 0.5 - r, (y1 - y0) * 0.5 - r

    def f(x, y):
        qx = abs(x - cx) - hw
        qy = abs(y - cy) - hh
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r
    return f


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def f(x, y):
        px, py = x - ax, y - ay
        t = clamp01((px * dx + py * dy) / ll)
        return math.hypot(px - dx * t, py - dy * t) - r
    return f


def polygon(points):
    pts = list(points)
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            ee = ex * ex + ey * ey or 1e-9
            t = clamp01((wx * ex + wy * ey) / ee)
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width * 0.5


def arc(cx, cy, r, width, a0, a1):
    """A ring's stroke between angles a0..a1 (radians, image space: 0 is +x, growing clockwise on screen),
    with round caps."""
    mid = (a0 + a1) * 0.5
    half = (a1 - a0) * 0.5
    e0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    e1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))

    def f(x, y):
        ang = math.atan2(y - cy, x - cx)
        delta = (ang - mid + math.pi) % (2 * math.pi) - math.pi
        if abs(delta) <= half:
            return abs(math.hypot(x - cx, y - cy) - r) - width * 0.5
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - width * 0.5
    return f


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, n=56):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 34.0, cy - (y + 2.5) * size / 34.0))
    return pts


def box_of(points, pad=0):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


# ---- colours

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def lighten(c, t):
    return mix(c, (1.0, 1.0, 1.0, c[3] if len(c) > 3 else 1.0), t)


def darken(c, t):
    return mix(c, (0.0, 0.0, 0.0, c[3] if len(c) > 3 else 1.0), t)


def vertical(top, bottom, y0, y1):
    span = max(1.0, y1 - y0)
    return lambda x, y: mix(top, bottom, clamp01((y - y0) / span))
