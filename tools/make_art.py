#!/usr/bin/env python3
"""Draws the UI kit from scratch: panels, buttons, bars, badges, level slots, toast and notice panels and
the icons, as PNG files under content/ui/, each with a texture and a sprite document (nine-patch
borders on every panel and button), and puts their catalogue entries in content/catalog.json.

Pure Python (tools/art_draw.py), no image library needed. Run from anywhere:

    python3 tools/make_art.py            # everything
    python3 tools/make_art.py coin star  # only the named images (while drawing)
    python3 tools/make_art.py --sheet build/kit.png  # and a contact sheet of what it drew
"""
import json
import math
import os
import sys

from art_draw import (Field, Image, arc, box_of, capsule, circle, darken, heart_points, lighten, mix,
                      polygon, ring, round_rect, star_points, vertical)
from look import rgb
import content_doc

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
UI = "ui"


def C(name, alpha=1.0):
    return rgb(name) + (alpha,)


INK = C("ink")
WHITE = C("white")
STROKE = 6

entries = {}   # catalogue key -> entry
drawn = []     # images of this run, for the contact sheet
ART = []       # (name, group, function) of every image


def art(group):
    def wrap(fn):
        ART.append((fn.__name__, group, fn))
        return fn
    return wrap


# ---- shared styles

def F(w, h, fn, box=None):
    return Field.of(w, h, fn, box)


def half_plane_above(w, h, y_line):
    return Field.of(w, h, lambda x, y: y - y_line)


def styled(img, field, base, outline=INK, stroke=STROKE, shadow=True, gloss=True):
    """A cartoon shape: soft drop shadow, ink outline, vertical gradient fill, a gloss on the top part."""
    x0, y0, x1, y1 = field.bounds()
    if shadow:
        img.paint(field.grow(stroke).shift(0, max(2, (y1 - y0) // 18)), C("ink", 0.28), soft=4)
    if outline is not None and stroke > 0:
        img.paint(field.grow(stroke), outline)
    img.paint(field, None, gradient=vertical(lighten(base, 0.22), base, y0, y1))
    if gloss:
        top = y0 + (y1 - y0) * 0.42
        img.paint(field.grow(-stroke * 0.8).meet(half_plane_above(img.w, img.h, top)), C("white", 0.3))


def flat(img, field, color):
    img.paint(field, color)


# ---- nine-patch pieces

@art("panels")
def panel(w=128, h=128):
    """Cream popup panel with an ink rim and a sand lip along the bottom."""
    img = Image(w, h)
    body = F(w, h, round_rect(8, 6, w - 8, h - 12, 34))
    img.paint(body.grow(STROKE).shift(0, 5), C("ink", 0.3), soft=5)
    img.paint(body.grow(STROKE), INK)
    img.paint(body, C("sand"))
    img.paint(body.meet(body.shift(0, -10)), None, gradient=vertical(C("white"), C("cream"), 6, 40))
    return img, (46, 52, 46, 46)


@art("panels")
def panel_inner(w=96, h=96):
    """A recessed sand card inside a panel (pack cells, rows)."""
    img = Image(w, h)
    body = F(w, h, round_rect(4, 4, w - 4, h - 4, 24))
    img.paint(body, C("sand"))
    img.paint(body.grow(-4).meet(body.shift(0, 4)), C("cream", 0.0))
    img.paint(body.cut(body.shift(0, 5)), C("ink", 0.18))
    return img, (30, 30, 30, 30)


@art("panels")
def header(w=128, h=112):
    """Blue title plate for a panel's top."""
    img = Image(w, h)
    body = F(w, h, round_rect(6, 6, w - 6, h - 14, 30))
    img.paint(body.grow(STROKE).shift(0, 4), C("ink", 0.3), soft=4)
    img.paint(body.grow(STROKE), INK)
    img.paint(body, C("blue_dark"))
    img.paint(body.meet(body.shift(0, -8)), None, gradient=vertical(lighten(C("blue"), 0.2), C("blue"), 6, h - 20))
    gloss = body.grow(-8).meet(half_plane_above(w, h, 36))
    img.paint(gloss, C("white", 0.25))
    return img, (44, 40, 44, 40)


def button_image(base, dark, w=128, h=128):
    img = Image(w, h)
    face = F(w, h, round_rect(8, 6, w - 8, h - 20, 32))
    lip = face.shift(0, 10)
    both = face.union(lip)
    img.paint(both.grow(STROKE).shift(0, 3), C("ink", 0.3), soft=4)
    img.paint(both.grow(STROKE), INK)
    img.paint(lip, dark)
    img.paint(face, None, gradient=vertical(lighten(base, 0.25), base, 6, h - 20))
    img.paint(face.grow(-7).meet(half_plane_above(w, h, 40)), C("white", 0.35))
    return img, (44, 50, 44, 40)


@art("buttons")
def button_primary():
    return button_image(C("green"), C("green_dark"))


@art("buttons")
def button_secondary():
    return button_image(C("blue"), C("blue_dark"))


@art("buttons")
def button_gold():
    return button_image(C("gold"), C("gold_dark"))


@art("buttons")
def button_booster():
    return button_image(C("purple"), C("purple_dark"))


@art("buttons")
def button_disabled():
    return button_image(C("grey"), C("grey_dark"))


@art("buttons")
def button_close(s=112):
    img = Image(s, s)
    c = s / 2
    disc = F(s, s, circle(c, c - 3, c - 12))
    lip = disc.shift(0, 6)
    both = disc.union(lip)
    img.paint(both.grow(STROKE).shift(0, 3), C("ink", 0.3), soft=4)
    img.paint(both.grow(STROKE), INK)
    img.paint(lip, C("red_dark"))
    img.paint(disc, None, gradient=vertical(lighten(C("red"), 0.25), C("red"), 10, s - 16))
    k = s * 0.17
    cross = F(s, s, capsule(c - k, c - 3 - k, c + k, c - 3 + k, 7)).union(
        F(s, s, capsule(c - k, c - 3 + k, c + k, c - 3 - k, 7)))
    img.paint(cross.grow(4), INK)
    img.paint(cross, WHITE)
    return img, None


@art("bars")
def bar_frame(w=96, h=56):
    img = Image(w, h)
    body = F(w, h, round_rect(3, 3, w - 3, h - 3, (h - 6) / 2))
    img.paint(body, INK)
    track = body.grow(-5)
    img.paint(track, C("dusk"))
    img.paint(track.cut(track.shift(0, 4)), C("ink", 0.5))
    return img, (27, 27, 27, 27)


@art("bars")
def bar_fill(w=80, h=40):
    img = Image(w, h)
    body = F(w, h, round_rect(1, 1, w - 1, h - 1, (h - 2) / 2))
    img.paint(body, None, gradient=vertical(lighten(C("gold"), 0.3), C("gold_dark"), 0, h))
    img.paint(body.grow(-4).meet(half_plane_above(w, h, h * 0.4)), C("white", 0.45))
    return img, (19, 19, 19, 19)


@art("panels")
def toast(w=128, h=96):
    img = Image(w, h)
    body = F(w, h, round_rect(4, 4, w - 4, h - 4, 40))
    img.paint(body, C("night", 0.88))
    img.paint(body.cut(body.grow(-3)), C("white", 0.22))
    return img, (44, 44, 44, 44)


@art("panels")
def notice(w=128, h=96):
    img = Image(w, h)
    body = F(w, h, round_rect(6, 6, w - 6, h - 6, 38))
    img.paint(body.grow(3), C("gold"))
    img.paint(body, C("night", 0.94))
    return img, (44, 44, 44, 44)


@art("panels")
def pill(w=64, h=48):
    """Counter pill of the top bar (coins, hearts)."""
    img = Image(w, h)
    body = F(w, h, round_rect(3, 3, w - 3, h - 3, (h - 6) / 2))
    img.paint(body, C("ink", 0.9))
    img.paint(body.grow(-3).cut(body.grow(-3).shift(0, 3)), C("white", 0.15))
    return img, (23, 23, 23, 23)


@art("panels")
def tag(w=64, h=48):
    """A white pill to tint: labels like "Popular" or "Hard"."""
    img = Image(w, h)
    body = F(w, h, round_rect(2, 2, w - 2, h - 2, (h - 4) / 2))
    img.paint(body, C("sand"))
    img.paint(body.meet(body.shift(0, -4)), WHITE)
    return img, (22, 22, 22, 22)


@art("badges")
def badge(s=64):
    img = Image(s, s)
    disc = F(s, s, circle(s / 2, s / 2, s / 2 - 6))
    img.paint(disc.grow(4), WHITE)
    img.paint(disc, None, gradient=vertical(lighten(C("red"), 0.2), C("red_dark"), 4, s - 4))
    return img, (26, 26, 26, 26)


@art("badges")
def badge_add(s=64):
    img = Image(s, s)
    c = s / 2
    disc = F(s, s, circle(c, c, c - 6))
    img.paint(disc.grow(4), WHITE)
    img.paint(disc, None, gradient=vertical(lighten(C("green"), 0.2), C("green_dark"), 4, s - 4))
    plus = F(s, s, capsule(c - 12, c, c + 12, c, 5)).union(F(s, s, capsule(c, c - 12, c, c + 12, 5)))
    img.paint(plus, WHITE)
    return img, None


@art("panels")
def ribbon(w=256, h=112):
    """Title ribbon: a red band with folded tails."""
    img = Image(w, h)
    band = F(w, h, round_rect(40, 12, w - 40, h - 34, 10))
    tail_l = F(w, h, polygon([(8, 30), (52, 30), (52, h - 14), (8, h - 14), (24, (30 + h - 14) / 2)]))
    tail_r = F(w, h, polygon([(w - 8, 30), (w - 52, 30), (w - 52, h - 14), (w - 8, h - 14),
                              (w - 24, (30 + h - 14) / 2)]))
    tails = tail_l.union(tail_r)
    img.paint(band.union(tails).grow(STROKE).shift(0, 4), C("ink", 0.3), soft=4)
    img.paint(tails.grow(STROKE), INK)
    img.paint(tails, C("red_dark"))
    img.paint(band.grow(STROKE), INK)
    img.paint(band, None, gradient=vertical(lighten(C("red"), 0.25), C("red"), 12, h - 34))
    img.paint(band.grow(-6).meet(half_plane_above(w, h, 34)), C("white", 0.3))
    return img, (64, 42, 64, 36)


@art("backgrounds")
def background(w=8, h=256):
    img = Image(w, h)
    img.paint(Field(w, h, [-100.0] * (w * h)), None, gradient=vertical(C("dusk"), C("night"), 0, h))
    return img, None


@art("backgrounds")
def background_sky(w=8, h=256):
    img = Image(w, h)
    img.paint(Field(w, h, [-100.0] * (w * h)), None,
              gradient=vertical(lighten(C("sky"), 0.25), C("blue"), 0, h))
    return img, None


@art("backgrounds")
def rays(s=256):
    """Soft light burst behind titles and rewards."""
    img = Image(s, s)
    c = s / 2
    pts = []
    for i in range(12):
        a0 = i * math.pi / 6
        pts.append([(c, c), (c + c * math.cos(a0 - 0.13), c + c * math.sin(a0 - 0.13)),
                    (c + c * math.cos(a0 + 0.13), c + c * math.sin(a0 + 0.13))])
    for p in pts:
        img.paint(F(s, s, polygon(p)), None,
                  gradient=lambda x, y: (1, 0.95, 0.7, 0.35 * max(0.0, 1 - math.hypot(x - c, y - c) / c)))
    img.paint(F(s, s, circle(c, c, c * 0.45)), None,
              gradient=lambda x, y: (1, 0.95, 0.75, 0.5 * max(0.0, 1 - math.hypot(x - c, y - c) / (c * 0.45))))
    return img, None


# ---- level slots

def slot_base(base, s=144):
    img = Image(s, s)
    c = s / 2
    disc = F(s, s, circle(c, c - 3, c - 14))
    styled(img, disc, base)
    return img, c


@art("slots")
def slot_complete():
    img, c = slot_base(C("green"))
    s = img.w
    check = F(s, s, capsule(c - 24, c + 2, c - 8, c + 18, 8)).union(F(s, s, capsule(c - 8, c + 18, c + 24, c - 20, 8)))
    img.paint(check.grow(4), INK)
    img.paint(check, WHITE)
    return img, None


@art("slots")
def slot_current():
    s = 144
    img = Image(s, s)
    c = s / 2
    img.paint(F(s, s, ring(c, c - 3, c - 6, 6)), C("white", 0.9))
    styled(img, F(s, s, circle(c, c - 3, c - 18)), C("gold"))
    return img, None


@art("slots")
def slot_locked():
    img, c = slot_base(C("grey"))
    s = img.w
    lock_shape(img, s, c, c + 2, 0.55, C("grey_dark"), outline=False)
    return img, None


# ---- icons (128 x 128)

S = 128


def icon():
    return Image(S, S)


def lock_shape(img, s, cx, cy, k, color, outline=True):
    body = F(s, s, round_rect(cx - 34 * k, cy - 6 * k, cx + 34 * k, cy + 46 * k, 12 * k))
    shackle = F(s, s, arc(cx, cy - 6 * k, 23 * k, 13 * k, math.pi, 2 * math.pi))
    shackle = shackle.union(F(s, s, capsule(cx - 23 * k, cy - 6 * k, cx - 23 * k, cy + 2 * k, 6.5 * k)),
                            F(s, s, capsule(cx + 23 * k, cy - 6 * k, cx + 23 * k, cy + 2 * k, 6.5 * k)))
    hole = F(s, s, circle(cx, cy + 14 * k, 7 * k)).union(F(s, s, capsule(cx, cy + 14 * k, cx, cy + 30 * k, 4 * k)))
    if outline:
        img.paint(shackle.union(body).grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
        img.paint(shackle.grow(STROKE), INK)
        img.paint(shackle, None, gradient=vertical(C("white"), C("steel_dark"), cy - 40 * k, cy))
        img.paint(body.grow(STROKE), INK)
        img.paint(body, None, gradient=vertical(lighten(color, 0.25), color, cy - 6 * k, cy + 46 * k))
    else:
        img.paint(shackle.union(body), color)
    img.paint(body.meet(hole), INK)


@art("icons")
def coin():
    img = icon()
    disc = F(S, S, circle(64, 62, 52))
    img.paint(disc.grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
    img.paint(disc.grow(STROKE), INK)
    img.paint(disc, C("gold_dark"))
    face = F(S, S, circle(64, 58, 48))
    img.paint(face.meet(disc), None, gradient=vertical(lighten(C("gold"), 0.3), C("gold"), 10, 110))
    img.paint(F(S, S, ring(64, 58, 35, 6)), C("gold_dark"))
    st = F(S, S, polygon(star_points(64, 60, 24, 11)))
    img.paint(st, lighten(C("gold"), 0.55))
    img.paint(F(S, S, arc(64, 58, 41, 5, math.pi * 1.1, math.pi * 1.45)), C("white", 0.7))
    return img, None


def coin_pile(rows):
    """Small coins stacked in rows, bottom row first: (count, y of the row's centres)."""
    img = icon()
    r = 17
    for count, cy in rows:
        for i in range(count):
            cx = 64 + (i - (count - 1) / 2) * (2 * r + 3)
            disc = F(S, S, circle(cx, cy, r))
            img.paint(disc.grow(STROKE * 0.6).shift(0, 3), C("ink", 0.28), soft=3)
            img.paint(disc.grow(STROKE * 0.6), INK)
            img.paint(disc, None, gradient=vertical(lighten(C("gold"), 0.3), C("gold_dark"), cy - r, cy + r))
            img.paint(F(S, S, ring(cx, cy - 1, r * 0.62, 3)), C("gold_dark"))
            img.paint(F(S, S, arc(cx, cy - 1, r * 0.8, 2.5, math.pi * 1.1, math.pi * 1.45)), C("white", 0.7))
    return img, None


@art("icons")
def coins_few():
    return coin_pile([(2, 96), (1, 66)])


@art("icons")
def coins_some():
    return coin_pile([(3, 100), (2, 70), (1, 40)])


@art("icons")
def coins_many():
    return coin_pile([(3, 104), (3, 78), (2, 52), (1, 26)])


@art("icons")
def heart():
    img = icon()
    styled(img, F(S, S, polygon(heart_points(64, 64, 104))), C("red"))
    return img, None


@art("icons")
def heart_infinite():
    img = icon()
    styled(img, F(S, S, polygon(heart_points(64, 64, 104))), C("red"))
    inf = F(S, S, ring(49, 58, 13, 8)).union(F(S, S, ring(79, 58, 13, 8)))
    img.paint(inf.grow(3), INK)
    img.paint(inf, WHITE)
    return img, None


@art("icons")
def booster_1():
    """The pack booster: a gift box."""
    img = icon()
    box = F(S, S, round_rect(22, 54, 106, 114, 8))
    lid = F(S, S, round_rect(14, 38, 114, 60, 8))
    bow = F(S, S, polygon([(64, 40), (34, 18), (30, 40)])).union(F(S, S, polygon([(64, 40), (94, 18), (98, 40)])))
    whole = box.union(lid, bow)
    img.paint(whole.grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
    img.paint(whole.grow(STROKE), INK)
    img.paint(bow, C("gold"))
    img.paint(box, None, gradient=vertical(C("purple"), C("purple_dark"), 54, 114))
    img.paint(lid, None, gradient=vertical(lighten(C("purple"), 0.25), C("purple"), 38, 60))
    strap = F(S, S, round_rect(56, 38, 72, 114, 2)).meet(box.union(lid))
    img.paint(strap, C("gold"))
    img.paint(lid.grow(-4).meet(half_plane_above(S, S, 46)), C("white", 0.3))
    return img, None


def arrow(ax, ay, bx, by, width, head):
    """A straight arrow from a to b: shaft and a triangular head at b."""
    dx, dy = bx - ax, by - ay
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    base = (bx - ux * head, by - uy * head)
    shaft = capsule(ax, ay, base[0], base[1], width / 2)
    tip = polygon([(bx + ux * 2, by + uy * 2), (base[0] + nx * head * 0.8, base[1] + ny * head * 0.8),
                   (base[0] - nx * head * 0.8, base[1] - ny * head * 0.8)])
    return F(S, S, shaft).union(F(S, S, tip))


@art("icons")
def booster_2():
    """The shuffle booster: two crossing arrows."""
    img = icon()
    a = arrow(18, 96, 106, 32, 16, 26)
    b = arrow(18, 32, 106, 96, 16, 26)
    img.paint(a.union(b).grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
    img.paint(b.grow(STROKE), INK)
    img.paint(b, C("blue"))
    img.paint(a.grow(STROKE), INK)
    img.paint(a, C("green"))
    return img, None


@art("icons")
def booster_3():
    """The freeze booster: a snowflake."""
    img = icon()
    parts = []
    for i in range(3):
        ang = i * math.pi / 3 + math.pi / 2
        dx, dy = math.cos(ang) * 50, math.sin(ang) * 50
        parts.append(F(S, S, capsule(64 - dx, 64 - dy, 64 + dx, 64 + dy, 7)))
    for i in range(6):
        ang = i * math.pi / 3 + math.pi / 2
        px, py = 64 + math.cos(ang) * 32, 64 + math.sin(ang) * 32
        for side in (-1, 1):
            b = ang + side * 0.8
            parts.append(F(S, S, capsule(px, py, px + math.cos(b) * 16, py + math.sin(b) * 16, 5)))
    flake = parts[0].union(*parts[1:])
    styled(img, flake, C("ice"), gloss=False)
    return img, None


@art("icons")
def booster_4():
    """The magic booster: a wand with a star."""
    img = icon()
    wand = F(S, S, capsule(22, 108, 72, 58, 8))
    tip = F(S, S, capsule(22, 108, 34, 96, 8.5))
    st = F(S, S, polygon(star_points(84, 44, 36, 16, rot=-math.pi / 2 + 0.2)))
    img.paint(wand.union(st).grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
    img.paint(wand.grow(STROKE), INK)
    img.paint(wand, C("ink"))
    img.paint(tip, WHITE)
    styled(img, st, C("gold"), shadow=False)
    for (x, y, r) in ((30, 30, 6), (110, 88, 5), (112, 18, 4)):
        spark = F(S, S, polygon(star_points(x, y, r * 2, r * 0.6, n=4)))
        img.paint(spark, C("purple"))
    return img, None


@art("icons")
def ticket():
    img = icon()
    body = F(S, S, round_rect(12, 30, 116, 98, 10)).cut(F(S, S, circle(12, 64, 13))).cut(F(S, S, circle(116, 64, 13)))
    styled(img, body, C("orange"))
    for y in range(38, 94, 12):
        img.paint(F(S, S, capsule(84, y, 84, y + 5, 2.5)), C("cream"))
    st = F(S, S, polygon(star_points(50, 64, 20, 9)))
    img.paint(st, C("cream"))
    return img, None


def letters_ad(img, cx, cy, k, color):
    """The letters "AD" drawn with strokes, about 40k wide."""
    w = 4.5 * k
    a = F(S, S, capsule(cx - 20 * k, cy + 13 * k, cx - 11 * k, cy - 13 * k, w)).union(
        F(S, S, capsule(cx - 11 * k, cy - 13 * k, cx - 2 * k, cy + 13 * k, w)),
        F(S, S, capsule(cx - 16 * k, cy + 4 * k, cx - 6 * k, cy + 4 * k, w * 0.9)))
    d = F(S, S, capsule(cx + 5 * k, cy - 13 * k, cx + 5 * k, cy + 13 * k, w)).union(
        F(S, S, arc(cx + 8 * k, cy, 13 * k, 2 * w, -math.pi / 2, math.pi / 2)),
        F(S, S, capsule(cx + 5 * k, cy - 13 * k, cx + 8 * k, cy - 13 * k, w)),
        F(S, S, capsule(cx + 5 * k, cy + 13 * k, cx + 8 * k, cy + 13 * k, w)))
    img.paint(a.union(d), color)


@art("icons")
def no_ads():
    img = icon()
    screen = F(S, S, round_rect(22, 34, 106, 94, 12))
    styled(img, screen, C("blue"))
    letters_ad(img, 64, 64, 1.15, WHITE)
    no = F(S, S, ring(64, 64, 50, 11)).union(F(S, S, capsule(30, 30, 98, 98, 5.5)).meet(F(S, S, circle(64, 64, 50))))
    img.paint(no.grow(4), INK)
    img.paint(no, C("red"))
    return img, None


@art("icons")
def video_ad():
    img = icon()
    screen = F(S, S, round_rect(10, 24, 118, 104, 16))
    styled(img, screen, C("purple"))
    play = F(S, S, polygon([(50, 44), (50, 84), (84, 64)])).grow(3)
    img.paint(play.grow(3), INK)
    img.paint(play, WHITE)
    return img, None


@art("icons")
def lock():
    img = icon()
    lock_shape(img, S, 64, 56, 1.2, C("gold"))
    return img, None


@art("icons")
def check():
    img = icon()
    shape = F(S, S, capsule(24, 66, 52, 94, 12)).union(F(S, S, capsule(52, 94, 104, 34, 12)))
    styled(img, shape, C("green"), gloss=False)
    return img, None


@art("icons")
def star():
    img = icon()
    styled(img, F(S, S, polygon(star_points(64, 68, 58, 26))).grow(3), C("gold"))
    return img, None


@art("icons")
def star_empty():
    """The rating prompt's unchosen star."""
    img = icon()
    styled(img, F(S, S, polygon(star_points(64, 68, 58, 26))).grow(3), C("grey"), gloss=False)
    return img, None


@art("icons")
def gear():
    img = icon()
    parts = [F(S, S, circle(64, 64, 38))]
    for i in range(8):
        a = i * math.pi / 4
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        pts = []
        for (u, v) in ((28, -10), (54, -8), (54, 8), (28, 10)):
            pts.append((64 + ux * u + vx * v, 64 + uy * u + vy * v))
        parts.append(F(S, S, polygon(pts)))
    g = parts[0].union(*parts[1:]).cut(F(S, S, circle(64, 64, 15)))
    styled(img, g, C("white"), gloss=False)
    return img, None


@art("icons")
def sound():
    img = icon()
    body = F(S, S, round_rect(14, 46, 44, 82, 5)).union(F(S, S, polygon([(36, 48), (66, 22), (66, 106), (36, 80)])))
    waves = F(S, S, arc(62, 64, 26, 9, -0.8, 0.8)).union(F(S, S, arc(62, 64, 46, 9, -0.8, 0.8)))
    styled(img, body.union(waves), C("white"), gloss=False)
    return img, None


@art("icons")
def music():
    img = icon()
    heads = F(S, S, circle(38, 96, 16)).union(F(S, S, circle(90, 84, 16)))
    stems = F(S, S, capsule(50, 96, 50, 30, 5)).union(F(S, S, capsule(102, 84, 102, 20, 5)))
    beam = F(S, S, polygon([(45, 28), (107, 16), (107, 36), (45, 48)]))
    styled(img, heads.union(stems, beam), C("white"), gloss=False)
    return img, None


@art("icons")
def vibration():
    img = icon()
    phone = F(S, S, round_rect(42, 18, 86, 110, 10))
    zig = []
    for side in (-1, 1):
        x = 64 + side * 36
        pts = [(x, 36), (x + side * 8, 48), (x - side * 4, 60), (x + side * 8, 72), (x - side * 4, 84), (x, 92)]
        for a, b in zip(pts, pts[1:]):
            zig.append(F(S, S, capsule(a[0], a[1], b[0], b[1], 4)))
    shape = phone.union(*zig)
    styled(img, shape, C("white"), gloss=False)
    img.paint(F(S, S, round_rect(49, 28, 79, 96, 4)), C("blue"))
    return img, None


@art("icons")
def shop():
    img = icon()
    bag = F(S, S, round_rect(20, 46, 108, 114, 12))
    handle = F(S, S, arc(64, 48, 22, 10, math.pi, 2 * math.pi))
    img.paint(bag.union(handle).grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
    img.paint(handle.grow(STROKE), INK)
    img.paint(handle, C("gold_dark"))
    styled(img, bag, C("orange"), shadow=False)
    img.paint(F(S, S, polygon(star_points(64, 82, 20, 9))), C("cream"))
    return img, None


@art("icons")
def home():
    img = icon()
    roof = F(S, S, polygon([(64, 12), (120, 62), (8, 62)])).grow(2)
    body = F(S, S, round_rect(24, 52, 104, 112, 6))
    chimney = F(S, S, round_rect(86, 22, 102, 50, 3))
    img.paint(roof.union(body, chimney).grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
    img.paint(chimney.grow(STROKE), INK)
    img.paint(chimney, C("red_dark"))
    img.paint(body.grow(STROKE), INK)
    img.paint(body, None, gradient=vertical(C("white"), C("sand"), 52, 112))
    styled(img, roof, C("red"), shadow=False)
    door = F(S, S, round_rect(52, 76, 76, 112, 5))
    img.paint(door.grow(4).meet(body), INK)
    img.paint(door, C("blue"))
    return img, None


@art("icons")
def trash():
    img = icon()
    body = F(S, S, polygon([(30, 44), (98, 44), (90, 114), (38, 114)])).grow(2)
    lid = F(S, S, round_rect(20, 28, 108, 44, 6))
    knob = F(S, S, round_rect(50, 16, 78, 32, 6))
    shape = body.union(lid, knob)
    styled(img, shape, C("grey"))
    for x in (50, 64, 78):
        img.paint(F(S, S, capsule(x, 56, x - (x - 64) * 0.1, 102, 3.5)), C("grey_dark"))
    return img, None


# ---- weapon icons: one per level of the chain, drawn along a diagonal, growing with the level

def weapon_parts(level):
    """Parts (distance function in local u/v space, colour name) of a weapon; u runs from the pommel (-)
    to the tip (+), v across."""
    p = []

    def cap(u0, u1, r, col, v0=0.0, v1=None):
        p.append(("capsule", (u0, v0, u1, v0 if v1 is None else v1, r), col))

    def poly(pts, col):
        p.append(("poly", pts, col))

    def grip(u0, u1, r, col="wood_dark", wrap=None):
        cap(u0, u1, r, col)
        if wrap:
            for u in range(int(u0) + 4, int(u1) - 2, 7):
                cap(u, u + 1, r + 0.5, wrap)

    if level == 1:      # wooden club
        grip(-54, -14, 6)
        poly([(-18, -8), (40, -15), (52, -8), (52, 8), (40, 15), (-18, 8)], "wood")
    elif level == 2:    # kitchen knife
        grip(-50, -14, 6, "ink")
        poly([(-14, -7), (40, -7), (52, 6), (30, 9), (-14, 9)], "steel")
    elif level == 3:    # baseball bat
        grip(-54, -24, 5, "wood_dark", wrap="ink")
        poly([(-26, -5), (30, -12), (50, -10), (54, 0), (50, 10), (30, 12), (-26, 5)], "wood")
    elif level == 4:    # machete
        grip(-54, -18, 6, "ink")
        poly([(-18, -8), (34, -12), (54, -4), (50, 10), (-18, 10)], "steel")
    elif level == 5:    # short sword
        grip(-52, -26, 5, "wood_dark", wrap="ink")
        cap(-55, -55, 7, "gold")
        cap(-24, -24, 5, "gold", -18, 18)
        poly([(-22, -8), (38, -8), (54, 0), (38, 8), (-22, 8)], "steel")
    elif level == 6:    # battle axe
        grip(-56, 46, 5, "wood")
        poly([(14, -4), (22, -30), (44, -34), (52, -4)], "steel")
        poly([(22, 4), (30, 14), (44, 14), (48, 4)], "steel_dark")
    elif level == 7:    # katana
        grip(-56, -26, 5, "ink", wrap="red")
        cap(-24, -24, 9, "gold")
        poly([(-22, -4), (20, -6), (44, -5), (56, -2), (50, 3), (20, 3), (-22, 4)], "steel")
    elif level == 8:    # war hammer
        grip(-56, 30, 5, "wood_dark", wrap="steel_dark")
        poly([(20, -26), (46, -26), (46, 26), (20, 26)], "steel_dark")
        poly([(46, -8), (58, 0), (46, 8)], "steel")
        cap(33, 33, 6, "gold")
    elif level == 9:    # great sword
        grip(-56, -28, 6, "wood_dark", wrap="ink")
        cap(-58, -58, 8, "gold")
        cap(-26, -26, 7, "gold", -24, 24)
        poly([(-24, -11), (40, -11), (58, 0), (40, 11), (-24, 11)], "steel")
        poly([(-20, -2), (44, -2), (52, 0), (44, 2), (-20, 2)], "steel_dark")
    elif level == 10:   # flame blade
        grip(-56, -28, 6, "ink", wrap="gold")
        cap(-26, -26, 7, "gold", -22, 22)
        poly([(-24, -10), (-8, -15), (6, -9), (20, -16), (34, -9), (46, -12), (58, 0),
              (46, 10), (32, 14), (18, 9), (4, 14), (-10, 9), (-24, 10)], "orange")
        poly([(-20, -4), (40, -4), (52, 0), (40, 4), (-20, 4)], "gold")
    elif level == 11:   # thunder axe
        grip(-56, 38, 5, "ink", wrap="ice")
        poly([(8, -4), (12, -28), (36, -32), (42, -4)], "ice")
        poly([(8, 4), (12, 28), (36, 32), (42, 4)], "ice")
        poly([(18, -24), (28, -24), (24, -13), (33, -13), (18, 6), (22, -9), (14, -9)], "gold")
        cap(42, 46, 6, "gold")
    else:               # dragon slayer
        grip(-58, -30, 7, "ink", wrap="purple")
        cap(-60, -60, 9, "purple")
        poly([(-28, -30), (-20, -10), (-20, 10), (-28, 30), (-34, 0)], "gold")
        poly([(-24, -14), (34, -16), (60, 0), (34, 16), (-24, 14)], "purple_dark")
        poly([(-18, -5), (38, -5), (50, 0), (38, 5), (-18, 5)], "steel")
        cap(-26, -26, 6, "red")
    return p


def weapon_fields(level):
    scale = 1.0 + 0.12 * (level - 1) / 11.0
    ang = -math.pi / 4
    ca, sa = math.cos(ang), math.sin(ang)

    def to_img(u, v):
        u, v = u * scale, v * scale
        return (64 + u * ca - v * sa, 64 + u * sa + v * ca)

    out = []
    for kind, data, col in weapon_parts(level):
        if kind == "capsule":
            u0, v0, u1, v1, r = data
            a, b = to_img(u0, v0), to_img(u1, v1)
            box = (min(a[0], b[0]) - r, min(a[1], b[1]) - r, max(a[0], b[0]) + r, max(a[1], b[1]) + r)
            out.append((F(S, S, capsule(a[0], a[1], b[0], b[1], r * scale), box), col))
        else:
            pts = [to_img(u, v) for u, v in data]
            out.append((F(S, S, polygon(pts), box_of(pts)), col))
    return out


def weapon_icon(level, silhouette):
    img = icon()
    parts = weapon_fields(level)
    whole = parts[0][0].union(*[f for f, _ in parts[1:]])
    if silhouette:
        img.paint(whole.grow(STROKE * 0.5), C("ink", 0.85))
        return img, None
    img.paint(whole.grow(STROKE).shift(0, 4), C("ink", 0.28), soft=4)
    img.paint(whole.grow(STROKE), INK)
    for f, col in parts:
        x0, y0, x1, y1 = f.bounds()
        base = C(col)
        img.paint(f, None, gradient=lambda x, y, b=base, y0=y0, y1=y1: mix(lighten(b, 0.35), darken(b, 0.08),
                                                                             (y - y0) / max(1, y1 - y0)))
    return img, None


for _lvl in range(1, 13):
    ART.append(("weapon_%d" % _lvl, "weapons", lambda _l=_lvl: weapon_icon(_l, False)))
    ART.append(("weapon_%d_silhouette" % _lvl, "weapons", lambda _l=_lvl: weapon_icon(_l, True)))


# ---- output

def key_of(name):
    return "Sprite " + " ".join(w.capitalize() for w in name.split("_"))


def texture_key(name):
    return "Texture " + key_of(name)[len("Sprite "):]


def write_json(rel, data):
    with open(os.path.join(ROOT, rel), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def build(name, group, fn):
    img, border = fn()
    drawn.append(img)
    folder = os.path.join(ROOT, UI, group)
    os.makedirs(folder, exist_ok=True)
    base = UI + "/" + group + "/" + name
    img.png(os.path.join(ROOT, base + ".png"))
    key = key_of(name)
    tex_key = texture_key(name)
    write_json(base + ".texture.json", {"type": "Texture", "fields": {
        "width": img.w, "height": img.h, "file": base + ".png"}})
    sprite = {"texture": tex_key, "rect": [0, 0, img.w, img.h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
    if border:
        sprite["border"] = list(border)  # left, bottom, right, top in pixels
    write_json(base + ".json", {"type": "Sprite", "fields": sprite})
    entries[tex_key] = {"kind": "asset", "path": base + ".texture.json"}
    entries[key] = {"kind": "asset", "path": base + ".json"}


def contact_sheet(path, cell=160, cols=10):
    """All images of the run on a grid, over the panel and background colours, to look at."""
    rows = (len(drawn) + cols - 1) // cols
    sheet = Image(cell * cols, cell * rows)
    for i, img in enumerate(drawn):
        ox, oy = (i % cols) * cell, (i // cols) * cell
        bg = C("sky") if (i // cols) % 2 == 0 else C("cream")
        for y in range(cell):
            for x in range(cell):
                sheet.px[(oy + y) * sheet.w + ox + x] = list(bg)
        k = max(1, (max(img.w, img.h) + cell - 1) // cell)
        for y in range(0, min(img.h, cell * k), k):
            for x in range(0, min(img.w, cell * k), k):
                p = img.px[y * img.w + x]
                q = sheet.px[(oy + y // k) * sheet.w + ox + x // k]
                a = p[3]
                for c in range(3):
                    q[c] = p[c] * a + q[c] * (1 - a)
    sheet.png(path)


def main(names):
    sheet = None
    if "--sheet" in names:
        names = list(names)
        sheet = names[names.index("--sheet") + 1]
        names = set(names) - {"--sheet", sheet}
    for name, group, fn in ART:
        if names and name not in names:
            key = key_of(name)
            base = UI + "/" + group + "/" + name
            entries[texture_key(name)] = {"kind": "asset", "path": base + ".texture.json"}
            entries[key] = {"kind": "asset", "path": base + ".json"}
            continue
        build(name, group, fn)
        print("drew", group + "/" + name, file=sys.stderr)
    content_doc.update_catalog(entries, lambda key, entry: entry["path"].startswith(UI + "/"))
    if sheet:
        contact_sheet(sheet)


if __name__ == "__main__":
    main(sys.argv[1:])
