#!/usr/bin/env python3
"""Draws the item catalogue's pictures and skin materials from simple shapes.

For every skin colour: an avatar of the imposter in that colour, a locked picture (the same
figure as a dark silhouette) and the body material. For every weapon: an icon and its locked
silhouette. Output goes under assets/catalogue (avatars/*.png, materials/*.material.json), the
paths that assets/catalogue/items.json names.

    python3 tools/catalogue_art/make_catalogue_art.py [assets folder]
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shapes"))
from shapes import box, circle, grow, segment, subtract, union, write_png  # noqa: E402

SIZE = 160  # shop cards show them at up to about 160 pixels; each costs SIZE² × 4 bytes in memory
DESIGN = 256  # the shapes below are drawn on a square of this many units, scaled to SIZE
OUTLINE = (24, 30, 52)
LOCKED = (58, 66, 92)
VISOR = (150, 210, 235)
VISOR_SHINE = (230, 248, 255)
STEEL = (196, 204, 218)
STEEL_DARK = (120, 130, 150)
WOOD = (150, 96, 52)
GRIP = (52, 56, 70)

SKINS = {  # Skin member: body colour
    "Red": (206, 36, 44), "Green": (28, 150, 64), "Yellow": (240, 218, 70),
    "Blue": (36, 72, 214), "Cyan": (60, 224, 214), "Orange": (240, 128, 24),
    "Black": (62, 68, 80), "Pink": (236, 96, 186),
}


# Shapes are signed distances in pixels: negative inside (tools/shapes has the common ones).
def convex(points):
    """A convex polygon, its points in either order."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1]
               for i in range(n))
    if area < 0:
        points = points[::-1]

    def d(x, y):
        worst = -1e9
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            length = math.hypot(bx - ax, by - ay)
            worst = max(worst, ((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / length)
        return worst
    return d


# A picture is a list of (colour, shape) layers painted in order over a clear background, the
# design square scaled to the picture so that distances stay one pixel of anti-aliasing wide.
def paint(layers):
    pixels = bytearray(SIZE * SIZE * 4)
    units = DESIGN / SIZE
    for y in range(SIZE):
        for x in range(SIZE):
            r = g = b = a = 0.0
            for colour, shape in layers:
                distance = shape((x + 0.5) * units, (y + 0.5) * units) / units
                cover = max(0.0, min(1.0, 0.5 - distance))
                if cover == 0:
                    continue
                out = cover + a * (1 - cover)
                r = (colour[0] * cover + r * a * (1 - cover)) / out
                g = (colour[1] * cover + g * a * (1 - cover)) / out
                b = (colour[2] * cover + b * a * (1 - cover)) / out
                a = out
            i = (y * SIZE + x) * 4
            pixels[i:i + 4] = bytes((round(r), round(g), round(b), round(a * 255)))
    return pixels


def shade(colour, k):
    return tuple(max(0, min(255, round(c * k))) for c in colour)


def imposter(body):
    """Layers of the bean-shaped figure: backpack, body with legs, visor."""
    pack = box(78, 138, 26, 50, 20)
    torso = union(box(136, 122, 58, 78, 56),
                  box(108, 196, 22, 28, 14), box(164, 196, 22, 28, 14))
    visor = box(158, 98, 44, 26, 26)
    shine = box(166, 90, 22, 8, 8)
    figure = union(pack, torso)
    return figure, [(OUTLINE, grow(figure, 8)), (shade(body, 0.72), pack),
                    (body, torso), (shade(body, 0.8), box(136, 176, 56, 6, 6)),
                    (OUTLINE, grow(visor, 6)), (VISOR, visor), (VISOR_SHINE, shine)]


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def turned(shape, cx, cy, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: shape(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


def weapon_parts(name):
    """(colour, shape) layers of each weapon: blades and tools drawn upright and then turned,
    handguns drawn side on."""
    blade = lambda top, width: convex([(128 - width, 150), (128 + width, 150), (128, top)])
    handle = segment(128, 160, 128, 222, 26)
    guard = box(128, 152, 30, 7, 4)
    if name == "Default":
        parts = [(STEEL, convex([(112, 150), (144, 150), (140, 70), (124, 40)])),
                 (GRIP, handle)]
    elif name == "Sword":
        parts = [(STEEL, union(box(128, 98, 14, 58, 4), blade(24, 14))),
                 (WOOD, guard), (GRIP, handle), (STEEL_DARK, circle(128, 226, 10))]
    elif name == "Screwdriver":
        parts = [(STEEL, union(box(128, 96, 6, 60, 3), convex([(120, 40), (136, 40),
                                                                      (131, 26), (125, 26)]))),
                 (shade(SKINS["Yellow"], 0.95), box(128, 184, 18, 46, 14))]
    elif name == "Blade":
        parts = [(STEEL, box(138, 92, 40, 52, 10)),
                 (STEEL_DARK, circle(156, 64, 9)), (GRIP, box(110, 190, 12, 50, 10))]
    elif name == "Axe":
        head = subtract(convex([(128, 56), (196, 36), (204, 124), (128, 104)]),
                        circle(226, 80, 30))
        parts = [(WOOD, segment(128, 40, 128, 228, 22)), (STEEL, head),
                 (STEEL_DARK, box(128, 80, 14, 26, 4))]
    elif name == "Hammer":
        parts = [(WOOD, segment(128, 70, 128, 228, 22)),
                 (STEEL_DARK, box(128, 62, 56, 26, 8)),
                 (STEEL, box(128, 56, 50, 14, 6))]
    elif name == "Saw":
        teeth = union(*[turned(convex([(119, 52), (137, 52), (128, 36)]), 128, 112, k * 30)
                        for k in range(12)])
        disc = subtract(union(circle(128, 112, 62), teeth), circle(128, 112, 12))
        parts = [(STEEL, disc), (STEEL_DARK, subtract(circle(128, 112, 26), circle(128, 112, 12))),
                 (GRIP, box(128, 200, 36, 16, 8))]
    elif name == "Bazooka":
        parts = [(shade(SKINS["Green"], 0.7), box(128, 110, 30, 96, 14)),
                 (STEEL_DARK, box(128, 22, 36, 12, 6)),
                 (GRIP, box(150, 150, 30, 12, 6)), (GRIP, box(172, 176, 10, 26, 6))]
    elif name == "Revolver":
        return [(colour, moved(shape, 8, 26)) for colour, shape in [(STEEL, box(150, 96, 66, 11, 5)),
                (STEEL_DARK, box(106, 104, 26, 22, 9)),
                (STEEL_DARK, box(204, 82, 6, 6, 2)),
                (GRIP, subtract(circle(112, 140, 18), circle(112, 136, 9))),
                (WOOD, turned(box(78, 150, 17, 40, 10), 78, 118, -22))]]
    elif name == "Pistol":
        return [(colour, moved(shape, 4, 14)) for colour, shape in [(STEEL_DARK, box(138, 94, 70, 20, 6)),
                (GRIP, box(138, 86, 62, 4, 2)),
                (GRIP, subtract(circle(124, 132, 18), circle(124, 126, 10))),
                (GRIP, turned(box(92, 156, 20, 44, 8), 92, 116, -14))]]
    else:
        raise ValueError(name)
    return [(colour, turned(shape, 128, 128, 35)) for colour, shape in parts]


def outlined(parts, locked):
    figure = union(*[shape for _, shape in parts])
    if locked:
        return [(OUTLINE, grow(figure, 8)), (LOCKED, figure)]
    return [(OUTLINE, grow(figure, 8))] + parts


WEAPONS = ["Default", "Axe", "Sword", "Screwdriver", "Blade", "Saw", "Hammer", "Bazooka",
           "Revolver", "Pistol"]


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets")
    avatars = os.path.join(assets, "catalogue", "avatars")
    materials = os.path.join(assets, "catalogue", "materials")
    os.makedirs(avatars, exist_ok=True)
    os.makedirs(materials, exist_ok=True)
    for name, colour in SKINS.items():
        figure, layers = imposter(colour)
        write_png(os.path.join(avatars, f"Skin{name}.png"), SIZE, SIZE, paint(layers))
        write_png(os.path.join(avatars, f"Skin{name}Locked.png"), SIZE, SIZE,
                  paint([(OUTLINE, grow(figure, 8)), (LOCKED, figure)]))
        with open(os.path.join(materials, f"{name}.material.json"), "w") as f:
            rgba = [round(c / 255, 3) for c in colour] + [1]
            json.dump({"shader": "Lit", "colors": {"_Color": rgba}}, f)
            f.write("\n")
    for name in WEAPONS:
        parts = weapon_parts(name)
        write_png(os.path.join(avatars, f"Weapon{name}.png"), SIZE, SIZE,
                  paint(outlined(parts, False)))
        write_png(os.path.join(avatars, f"Weapon{name}Locked.png"), SIZE, SIZE,
                  paint(outlined(parts, True)))


if __name__ == "__main__":
    main()
