#!/usr/bin/env python3
"""Draws the game's UI sprites from shapes and writes them as PNGs under assets/UI/Sprites.

Every sprite is a list of layers painted in order; a layer is a colour and a signed distance
field (negative inside, in pixels), so edges are anti-aliased by their distance. Shapes are
white or grey where the scene tints them, coloured where the sprite keeps its own colours.

    python3 tools/ui_sprites/make_ui_sprites.py [output folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shapes"))
from shapes import box, circle, grow, segment, subtract, union, write_png  # noqa: E402

WHITE = (255, 255, 255, 255)
SHADE = (200, 205, 220, 255)  # lower lip of buttons: a darker tint of whatever colour the scene gives
OUTLINE = (27, 36, 64, 255)   # the palette's deep navy
GOLD = (255, 200, 61, 255)
GOLD_DARK = (224, 150, 30, 255)
GOLD_LIGHT = (255, 226, 130, 255)
RED = (255, 77, 94, 255)


# --- shapes beyond tools/shapes: each a function of (x, y) giving the signed distance in pixels

def polygon(points):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def star_points(cx, cy, outer, inner, count=5):
    pts = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / count
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ring(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def right_of(x0):
    return lambda x, y: x0 - x


def upper_part(y0):  # image rows grow downward: the part above row y0
    return lambda x, y: y - y0


# --- painting --------------------------------------------------------------------------------

def render(width, height, layers):
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
    for colour, shape in layers:
        cr, cg, cb, ca = (c / 255.0 for c in colour)
        for j in range(height):
            for i in range(width):
                cover = min(1.0, max(0.0, 0.5 - shape(i + 0.5, j + 0.5))) * ca
                if cover <= 0:
                    continue
                p = pixels[j * width + i]
                out_a = cover + p[3] * (1 - cover)
                for k, c in enumerate((cr, cg, cb)):
                    p[k] = (c * cover + p[k] * p[3] * (1 - cover)) / out_a
                p[3] = out_a
    return bytes(round(v * 255) for p in pixels for v in p)


# --- the sprites -----------------------------------------------------------------------------

def pressable(shape, lip=8):
    """A flat face over a darker lip, so a tinted button reads as raised."""
    face = lambda x, y: shape(x, y + lip)
    return [(SHADE, shape), (WHITE, intersect(face, shape))]


def speaker():
    body = box(40, 64, 12, 15, 3)
    cone = polygon([(46, 50), (72, 30), (72, 98), (46, 78)])
    return union(body, cone)


def sound_waves():
    inner = intersect(ring(circle(62, 64, 22), 8), right_of(74))
    outer = intersect(ring(circle(62, 64, 40), 8), right_of(80))
    return union(inner, outer)


def phone():
    return ring(box(64, 64, 22, 38, 8), 8)


def vibration():
    left = [segment(24, 44, 16, 54, 7), segment(16, 54, 24, 64, 7), segment(24, 64, 16, 74, 7),
            segment(16, 74, 24, 84, 7)]
    right = [segment(104, 44, 112, 54, 7), segment(112, 54, 104, 64, 7),
             segment(104, 64, 112, 74, 7), segment(112, 74, 104, 84, 7)]
    return union(*left, *right)


def slash():
    return segment(26, 26, 102, 102, 10)


def letters_ad(cx, cy, h):
    """The letters A and D drawn with strokes, centred on (cx, cy), h pixels tall."""
    w = 7
    top, bottom = cy - h / 2, cy + h / 2
    a_left, a_right = cx - h * 0.72, cx - h * 0.06
    a_mid = (a_left + a_right) / 2
    a = union(segment(a_left, bottom, a_mid, top, w), segment(a_mid, top, a_right, bottom, w),
              segment(a_left + h * 0.15, cy + h * 0.15, a_right - h * 0.15, cy + h * 0.15, w))
    d_left = cx + h * 0.12
    d_bowl = intersect(ring(circle(d_left + w / 2, cy, h / 2), w), right_of(d_left))
    d = union(segment(d_left, top, d_left, bottom, w), d_bowl)
    return union(a, d)


def bag():
    body = box(64, 80, 38, 32, 10)
    handle = intersect(ring(circle(64, 48, 18), 8), upper_part(50))
    return union(body, handle), box(64, 74, 24, 3, 1.5)


def hand():
    finger = segment(56, 18, 56, 62, 22)
    palm = box(68, 86, 28, 26, 14)
    knuckles = [segment(76, 60, 76, 70, 18), segment(92, 64, 92, 74, 16)]
    thumb = segment(40, 80, 30, 66, 16)
    return union(finger, palm, thumb, *knuckles)


def joystick():
    base = ring(circle(64, 64, 52), 6)
    knob = circle(64, 64, 22)
    arrows = [polygon([(64, 4), (54, 16), (74, 16)]), polygon([(64, 124), (54, 112), (74, 112)]),
              polygon([(4, 64), (16, 54), (16, 74)]), polygon([(124, 64), (112, 54), (112, 74)])]
    return union(base, knob, *arrows)


def siren():
    dome = union(intersect(circle(64, 70, 30), upper_part(70)), box(64, 78, 30, 8))
    foot = box(64, 96, 40, 8, 4)
    rays = [segment(64, 14, 64, 26, 8), segment(24, 34, 32, 42, 8), segment(104, 34, 96, 42, 8)]
    return union(dome, foot, *rays)


def video():
    screen = box(54, 64, 40, 30, 10)
    lens = polygon([(98, 64), (122, 44), (122, 84)])
    play = polygon([(44, 48), (44, 80), (70, 64)])
    return subtract(union(screen, lens), play)


def check():
    return union(segment(30, 66, 54, 90, 16), segment(54, 90, 100, 40, 16))


def cross():
    return union(segment(34, 34, 94, 94, 16), segment(94, 34, 34, 94, 16))


def replay():
    arc = subtract(ring(circle(64, 66, 36), 14), polygon([(64, 66), (64, 0), (128, 0), (128, 40)]))
    head = polygon([(60, 10), (60, 50), (92, 30)])
    return union(arc, head)


def skip():
    return union(polygon([(22, 34), (22, 94), (62, 64)]), polygon([(62, 34), (62, 94), (102, 64)]),
                 box(108, 64, 6, 30, 2))


def edge_glow(size, inset, soft):
    """Opaque at the rim, fading to nothing `soft` pixels inside a rounded box `inset` in."""
    inner = box(size / 2, size / 2, size / 2 - inset - soft, size / 2 - inset - soft, soft)
    return lambda x, y: 0.5 - min(1.0, max(0.0, inner(x, y) / soft)) ** 1.5


def sprites():
    star = grow(polygon(star_points(64, 68, 58, 26)), 0)
    return {
        "button_round": (128, 128, pressable(circle(64, 64, 60))),
        "button_wide": (480, 136, pressable(box(240, 68, 236, 64, 64))),
        "pill": (256, 80, [(WHITE, box(128, 40, 126, 38, 38))]),
        "bar": (512, 40, [(WHITE, box(256, 20, 254, 18, 18))]),
        "panel": (256, 256, [(WHITE, box(128, 128, 126, 126, 40))]),
        "icon_sound_on": (128, 128, [(WHITE, union(speaker(), sound_waves()))]),
        "icon_sound_off": (128, 128, [(WHITE, union(speaker(), segment(84, 48, 112, 80, 9),
                                                    segment(112, 48, 84, 80, 9)))]),
        "icon_haptic_on": (128, 128, [(WHITE, union(phone(), vibration()))]),
        "icon_haptic_off": (128, 128, [(WHITE, subtract(union(phone(), vibration()),
                                                        grow(slash(), 6))),
                                       (WHITE, slash())]),
        "icon_no_ads": (128, 128, [(WHITE, union(subtract(letters_ad(64, 64, 34),
                                                          grow(slash(), 4)),
                                                 ring(circle(64, 64, 54), 9), slash()))]),
        "icon_shop": (128, 128, [(WHITE, subtract(*bag()))]),
        "coin": (128, 128, [(GOLD_DARK, circle(64, 64, 60)), (GOLD, circle(64, 60, 56)),
                            (GOLD_DARK, ring(circle(64, 60, 42), 5)),
                            (GOLD_LIGHT, polygon(star_points(64, 62, 26, 11)))]),
        "star": (128, 128, [(WHITE, star)]),
        "star_slot": (128, 128, [(WHITE, ring(star, 8))]),
        "hand": (128, 128, [(OUTLINE, grow(hand(), 6)), (WHITE, hand())]),
        # The on-screen joystick: a see-through navy well with a white rim, and a raised knob.
        "joystick_base": (128, 128, [((27, 36, 64, 110), circle(64, 64, 60)),
                                     (WHITE, ring(circle(64, 64, 60), 6))]),
        "joystick_hint": (128, 128, [(OUTLINE, grow(joystick(), 5)), (WHITE, joystick())]),
        "siren": (128, 128, [(WHITE, siren())]),
        # The alarm's tint of the screen's edges, stretched over the whole screen.
        "alarm_edge": (128, 128, [(WHITE, edge_glow(128, 0, 40))]),
        "icon_video": (128, 128, [(WHITE, video())]),
        "icon_check": (128, 128, [(WHITE, check())]),
        "icon_close": (128, 128, [(WHITE, cross())]),
        "icon_replay": (128, 128, [(WHITE, replay())]),
        "icon_skip": (128, 128, [(WHITE, skip())]),
        "icon_pause": (128, 128, [(WHITE, union(box(44, 64, 13, 40, 6), box(84, 64, 13, 40, 6)))]),
        "frame": (256, 256, [(WHITE, ring(box(128, 128, 124, 124, 40), 8))]),
        "ribbon": (512, 160, [(SHADE, polygon([(0, 40), (60, 40), (60, 150), (0, 150), (24, 95)])),
                              (SHADE, polygon([(512, 40), (452, 40), (452, 150), (512, 150),
                                               (488, 95)])),
                              (WHITE, box(256, 80, 226, 72, 18))]),
        "badge": (64, 64, [(WHITE, circle(32, 32, 31)), (RED, circle(32, 32, 26)),
                           (WHITE, union(segment(32, 16, 32, 36, 8), circle(32, 46, 4.5)))]),
        # Off-screen indicator: an arrow pointing right (turned by the game), a ring round the icon.
        "indicator_arrow": (64, 64, [(OUTLINE, grow(polygon([(14, 10), (58, 32), (14, 54),
                                                              (24, 32)]), 3)),
                                     (WHITE, polygon([(14, 10), (58, 32), (14, 54), (24, 32)]))]),
        "indicator_ring": (128, 128, [(WHITE, ring(circle(64, 64, 60), 10))]),
        # The backdrop behind the stage: faint dots on white, tinted by its materials.
        "backdrop_dots": (64, 64, [(WHITE, box(32, 32, 32, 32)),
                                   ((205, 212, 230, 255), circle(16, 16, 3)),
                                   ((205, 212, 230, 255), circle(48, 48, 2))]),
        # A drawn route's line: chevrons along it, one per line width, scrolled by the game.
        "route_chevron": (64, 64, [(WHITE, polygon([(10, 8), (34, 8), (58, 32), (34, 56),
                                                    (10, 56), (34, 32)]))]),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "UI",
                                                             "Sprites")
    os.makedirs(out, exist_ok=True)
    for name, (w, h, layers) in sprites().items():
        write_png(os.path.join(out, name + ".png"), w, h, render(w, h, layers))
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
