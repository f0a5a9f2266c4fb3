"""Weapons, bullets, station props, traps and loot: each a small tree of named parts with its
own flat colours. Authored +Y up, +Z forward, standing on Y 0 (weapons: the grip at the origin,
pointing along +Z).

Parts that show a state are separate nodes ("on"/"off", "open"/"closed"); parts that the game
moves or tints on their own are files of their own (a saw's blade, a camera's head, a manhole's
lid, a switch's button), for templates to nest under their moving objects.

Props are painted: each part is one primitive whose vertices carry their colours, under one
white material, so that a part costs one draw however many colours it shows. Weapons keep a
material per colour: the rigs draw their blades flattened with the catalogue's materials.
"""
from gltf_writer import Mesh, Model, quat_from_euler
import shapes as s

PALETTE = {
    "Metal": [0.72, 0.75, 0.8, 1], "Steel": [0.5, 0.54, 0.6, 1], "Dark": [0.2, 0.22, 0.28, 1],
    "Panel": [0.36, 0.42, 0.52, 1], "Wood": [0.55, 0.36, 0.2, 1], "Handle": [0.25, 0.16, 0.1, 1],
    "Screen": [0.3, 0.9, 0.95, 1], "ScreenOff": [0.08, 0.12, 0.16, 1],
    "Red": [0.95, 0.2, 0.18, 1], "Green": [0.3, 0.85, 0.35, 1], "Amber": [1, 0.72, 0.15, 1],
    "Hazard": [0.98, 0.78, 0.1, 1], "Leaf": [0.25, 0.62, 0.3, 1], "Pot": [0.85, 0.45, 0.3, 1],
    "Gold": [1, 0.8, 0.2, 1], "Crate": [0.78, 0.58, 0.32, 1], "Floor": [0.42, 0.46, 0.54, 1],
    "Wall": [0.55, 0.62, 0.74, 1], "Glass": [0.55, 0.85, 0.95, 1], "Orange": [1, 0.5, 0.15, 1],
    "White": [1, 1, 1, 1],
}


PAINT = "Paint"  # the white material of painted parts; their vertices carry the colours


class Kit:
    """One model under construction: parts are nodes with a mesh of one or more colours,
    painted (one primitive, coloured vertices) or with a primitive and material per colour."""

    def __init__(self, painted=True):
        self.model = Model()
        self.painted = painted

    def part(self, name, pieces, parent=None, pos=None, euler=None):
        """pieces: (colour, shape) pairs merged into one mesh."""
        mesh = Mesh()
        if self.painted and pieces:
            self.model.material(PAINT, PALETTE["White"])
            colours = [PALETTE[colour] for colour, shape in pieces for _ in shape[0]]
            mesh.add(PAINT, *s.merge(*(shape for _, shape in pieces)), colours=colours)
        elif pieces:
            by_colour = {}
            for colour, shape in pieces:
                by_colour.setdefault(colour, []).append(shape)
            for colour, group in by_colour.items():
                self.model.material(colour, PALETTE[colour])
                mesh.add(colour, *s.merge(*group))
        return self.model.node(name, parent, pos, euler, mesh=mesh if pieces else None)

    def empty(self, name, parent=None, pos=None, euler=None):
        return self.model.node(name, parent, pos, euler)


# Where a shooting weapon's shot leaves, from the grip (laid flat: the barrel lies along +X).
MUZZLES = {"Bazooka": [0, 0.08, 0.95], "Revolver": [0.1, 0, 0.42], "Pistol": [0.1, 0, 0.32]}


def blade_outline(length, width, tip=0.35):
    """A blade seen from the side: straight back, edge sweeping up to the point."""
    return [(0, -width / 2), (length * (1 - tip), -width / 2), (length, width * 0.15),
            (length * 0.9, width / 2), (0, width / 2)]


def weapon(name):
    """Weapons lie with their broad side up, so the blade or gun reads from above."""
    k = Kit(painted=False)
    w = k.empty("grip")
    handle = ("Handle", s.cylinder(0.05, 0.24, axis="z", bevel=0.015))
    if name == "Default":  # a kitchen knife
        k.part("knife", [handle, ("Steel", s.lay(s.extrude(blade_outline(0.52, 0.16), 0.04,
                                                           (0, 0, 0.1))))], w)
    elif name == "Sword":
        k.part("sword", [handle, ("Amber", s.box((0.3, 0.05, 0.07), (0, 0, 0.13))),
                         ("Metal", s.lay(s.extrude(blade_outline(0.9, 0.13, 0.12), 0.03,
                                                   (0, 0, 0.15))))], w)
    elif name == "Blade":  # a cleaver
        k.part("cleaver", [handle, ("Metal", s.lay(s.extrude(
            [(0, -0.06), (0.42, -0.06), (0.44, 0.2), (0, 0.22)], 0.03, (0, 0, 0.1))))], w)
    elif name == "Screwdriver":
        k.part("screwdriver", [("Hazard", s.cylinder(0.065, 0.24, axis="z", bevel=0.02)),
                               ("Metal", s.cylinder(0.022, 0.36, center=(0, 0, 0.3), axis="z"))], w)
    elif name == "Axe":
        k.part("axe", [("Wood", s.cylinder(0.045, 0.85, center=(0, 0, 0.3), axis="z")),
                       ("Metal", s.lay(s.extrude([(0.5, -0.04), (0.7, -0.04), (0.78, 0.3),
                                                  (0.42, 0.3)], 0.05)))], w)
    elif name == "Hammer":
        k.part("hammer", [("Wood", s.cylinder(0.045, 0.8, center=(0, 0, 0.3), axis="z")),
                          ("Dark", s.cylinder(0.13, 0.4, center=(0, 0, 0.7), axis="x", bevel=0.03))], w)
    elif name == "Saw":  # a hand-held circular saw, its blade flat in front
        k.part("body", [handle, ("Hazard", s.rounded_box((0.16, 0.12, 0.3), 0.04, (0, 0, 0.18)))], w)
        k.part("blade", [("Metal", s.cylinder(0.3, 0.02, segments=12)),
                         ("Red", s.cylinder(0.07, 0.05))] + teeth(0.3, 0.02), w, pos=[0, 0, 0.5])
    elif name == "Bazooka":
        k.empty("muzzle", w, pos=MUZZLES[name])
        k.part("bazooka", [("Leaf", s.cylinder(0.13, 1.1, center=(0, 0.08, 0.35), axis="z")),
                           ("Dark", s.cylinder(0.16, 0.16, center=(0, 0.08, 0.9), axis="z")),
                           ("Hazard", s.cylinder(0.14, 0.06, center=(0, 0.08, 0.6), axis="z")),
                           ("Dark", s.box((0.08, 0.18, 0.1), (0, -0.05, 0.05)))], w)
    elif name in ("Revolver", "Pistol"):
        long = name == "Revolver"
        k.empty("muzzle", w, pos=MUZZLES[name])
        barrel = 0.42 if long else 0.32
        pieces = [("Dark", s.lay(s.extrude([(-0.05, -0.16), (0.05, -0.16), (0.08, 0.05),
                                            (-0.06, 0.05)], 0.07))),
                  ("Steel", s.lay(s.box((0.08, 0.1, barrel), (0, 0.1, barrel / 2 - 0.02))))]
        if long:
            pieces.append(("Steel", s.lay(s.cylinder(0.08, 0.12, center=(0, 0.06, 0.06),
                                                     axis="z"))))
        k.part(name.lower(), pieces, w)
    return k.model


def teeth(radius, height):
    """Eight teeth round a flat disc."""
    return [("Metal", s.box((0.09, height * 2, 0.09), (radius * c, 0, radius * sn)))
            for c, sn in ((1, 0), (0.71, 0.71), (0, 1), (-0.71, 0.71), (-1, 0),
                          (-0.71, -0.71), (0, -1), (0.71, -0.71))]


def bullet(heavy):
    k = Kit(painted=False)
    if heavy:  # a rocket along +Z
        k.part("rocket", [("Leaf", s.capsule(0.11, 0.5, axis="z", segments=10)),
                          ("Red", s.ellipsoid((0.1, 0.1, 0.12), center=(0, 0, 0.22))),
                          ("Orange", s.cylinder(0.07, 0.08, center=(0, 0, -0.27), axis="z"))])
    else:
        k.part("slug", [("Gold", s.capsule(0.05, 0.2, axis="z", segments=8))])
    return k.model


def desk(width, depth):
    """A control desk's pieces: the cabinet, its dark top and a row of coloured buttons."""
    h = 0.84
    buttons = ("Red", "Green", "Amber", "Red")
    xs = [width * (i / (len(buttons) - 1) - 0.5) * 0.7 for i in range(len(buttons))]
    return ([("Panel", s.rounded_box((width, h, depth), 0.06, (0, h / 2, 0))),
             ("Dark", s.box((width - 0.1, 0.04, depth * 0.45), (0, h + 0.02, depth * 0.2)))] +
            [(c, s.cylinder(0.05, 0.05, center=(x, h + 0.05, depth * 0.25)))
             for x, c in zip(xs, buttons)])


def placed(shape, pos, euler):
    """A shape turned and moved as a node with this position and Euler angles would carry
    it, so that it can join its neighbours' mesh: one draw instead of two."""
    x, y, z, w = quat_from_euler(euler)

    def turn(v):  # v + 2w(q x v) + 2 q x (q x v)
        t = [2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])]
        return [v[0] + w * t[0] + y * t[2] - z * t[1], v[1] + w * t[1] + z * t[0] - x * t[2],
                v[2] + w * t[2] + x * t[1] - y * t[0]]
    points, normals, tris = shape
    return ([[a + b for a, b in zip(turn(p), pos)] for p in points],
            [turn(n) for n in normals], tris)


def screens(k, tilt, width, boxes):
    """A panel tipped back toward the camera, its screens shown "on" or "off"; boxes are
    (x, z, width, depth) on the panel. Returns the panel, for the caller's main part."""
    for name, colour in (("on", "Screen"), ("off", "ScreenOff")):
        k.part(name, [(colour, s.box((w, 0.02, d), (x, 0.07, z))) for x, z, w, d in boxes],
               **tilt)
    return [("Dark", placed(s.box((width, 0.06, 0.6), (0, 0.03, -0.3)), tilt["pos"],
                            tilt["euler"]))]


def console():
    """A desk with a monitor; its screen shows "on" or "off"."""
    k = Kit()
    panel = screens(k, dict(pos=[0, 0.86, -0.15], euler=[55, 0, 0]), 1.1, [(0, -0.3, 0.95, 0.48)])
    k.part("desk", desk(1.2, 0.7) + panel)
    return k.model


def crate():
    k = Kit()
    k.part("crate", [("Crate", s.box((1, 1, 1), (0, 0.5, 0))),
                     ("Wood", s.box((1.04, 0.12, 1.04), (0, 0.06, 0))),
                     ("Wood", s.box((1.04, 0.12, 1.04), (0, 0.94, 0))),
                     ("Wood", s.box((0.12, 1.0, 1.04), (0.46, 0.5, 0))),
                     ("Wood", s.box((0.12, 1.0, 1.04), (-0.46, 0.5, 0))),
                     ("Hazard", s.box((0.5, 0.02, 0.5), (0, 1.005, 0)))])
    return k.model


def table():
    k = Kit()
    k.part("table", [("Metal", s.cylinder(0.9, 0.1, center=(0, 0.75, 0), segments=20, bevel=0.03)),
                     ("Panel", s.torus(0.88, 0.05, center=(0, 0.75, 0), segments=20, sides=6)),
                     ("Steel", s.cylinder(0.1, 0.7, center=(0, 0.35, 0))),
                     ("Dark", s.cylinder(0.45, 0.06, center=(0, 0.03, 0))),
                     ("Screen", s.cylinder(0.3, 0.03, center=(0, 0.81, 0), segments=12)),
                     ("Amber", s.cylinder(0.08, 0.14, center=(0.5, 0.87, 0.2), segments=8)),
                     ("Red", s.cylinder(0.08, 0.14, center=(-0.45, 0.87, -0.3), segments=8))])
    return k.model


def plant():
    k = Kit()
    k.part("plant", [("Pot", s.lathe([(0.0, 0), (0.22, 0), (0.3, 0.45), (0.26, 0.45),
                                      (0.0, 0.42)], 12))] +
           [("Leaf", s.ellipsoid((0.14, 0.45, 0.1), center=(dx, 0.8, dz), segments=8, rings=5))
            for dx, dz in ((0, 0), (0.22, 0.05), (-0.2, 0.08), (0.05, -0.2))] +
           [("Leaf", s.ellipsoid((0.3, 0.25, 0.3), center=(0, 0.55, 0), segments=10, rings=6))])
    return k.model


def pipe():
    k = Kit()
    k.part("pipe", [("Steel", s.cylinder(0.16, 2.0, center=(0, 0.3, 0), axis="x")),
                    ("Dark", s.cylinder(0.2, 0.12, center=(-0.8, 0.3, 0), axis="x")),
                    ("Dark", s.cylinder(0.2, 0.12, center=(0.8, 0.3, 0), axis="x")),
                    ("Dark", s.box((0.1, 0.16, 0.3), (-0.8, 0.08, 0))),
                    ("Dark", s.box((0.1, 0.16, 0.3), (0.8, 0.08, 0))),
                    ("Red", s.torus(0.12, 0.025, center=(0, 0.55, 0), segments=12, sides=6))])
    return k.model


def door():
    """A sliding door in a frame across X: "closed" leaves meet, "open" leaves are drawn back.
    A green lamp over it says the way is clear."""
    k = Kit()
    k.part("frame", [("Dark", s.box((0.2, 1.8, 0.4), (-0.9, 0.9, 0))),
                     ("Dark", s.box((0.2, 1.8, 0.4), (0.9, 0.9, 0))),
                     ("Dark", s.box((2.0, 0.2, 0.4), (0, 1.9, 0))),
                     ("Green", s.box((0.4, 0.08, 0.42), (0, 1.9, 0)))])
    for state, gap in (("closed", 0.4), ("open", 1.15)):
        root = k.empty(state)
        for side in (-1, 1):
            k.part("leaf_" + ("l" if side < 0 else "r"),
                   [("Metal", s.box((0.8, 1.8, 0.12), (0, 0.9, 0))),
                    ("Hazard", s.box((0.06, 1.8, 0.14), (-side * 0.37, 0.9, 0))),
                    ("Glass", s.box((0.3, 0.5, 0.14), (side * 0.05, 1.25, 0)))],
                   root, pos=[side * gap, 0, 0])
    return k.model


def wall():
    k = Kit()
    k.part("wall", [("Wall", s.box((3.0, 1.6, 0.4), (0, 0.8, 0))),
                    ("Panel", s.box((3.02, 0.14, 0.44), (0, 1.55, 0))),
                    ("Dark", s.box((3.02, 0.2, 0.44), (0, 0.1, 0)))] +
           [("Panel", s.box((0.6, 0.7, 0.02), (x, 0.85, 0.21))) for x in (-0.9, 0, 0.9)])
    return k.model


def floor():
    k = Kit()
    k.part("floor", [("Floor", s.box((2, 0.1, 2), (0, -0.05, 0))),
                     ("Panel", s.box((0.06, 0.012, 2), (0, 0.0, 0))),
                     ("Panel", s.box((2, 0.012, 0.06), (0, 0.0, 0)))])
    return k.model


def locker():
    k = Kit()
    k.part("locker", [("Panel", s.box((0.8, 2.0, 0.7), (0, 1.0, 0))),
                      ("Dark", s.box((0.02, 1.8, 0.02), (0, 1.0, 0.355))),
                      ("Steel", s.box((0.3, 0.04, 0.02), (-0.2, 1.7, 0.355))),
                      ("Steel", s.box((0.3, 0.04, 0.02), (0.2, 1.7, 0.355))),
                      ("Steel", s.box((0.8, 0.06, 0.7), (0, 2.0, 0))),
                      ("Amber", s.box((0.8, 0.065, 0.12), (0, 2.0, 0.25)))])
    return k.model


def reactor():
    k = Kit()
    k.part("base", [("Dark", s.cylinder(0.9, 0.3, center=(0, 0.15, 0), segments=20, bevel=0.05)),
                    ("Steel", s.torus(0.42, 0.08, center=(0, 1.6, 0), sides=6))]
           + [("Steel", s.box((0.12, 1.3, 0.12), (0.55 * x, 0.95, 0.55 * z)))
              for x, z in ((1, 0), (-1, 0), (0, 1), (0, -1))])
    for name, colour in (("on", "Screen"), ("off", "ScreenOff")):
        k.part(name, [(colour, s.capsule(0.45, 1.4, center=(0, 0.95, 0), segments=16))])
    k.part("rings", [("Hazard", s.torus(0.5, 0.05, center=(0, y, 0), sides=6)) for y in (0.6, 1.3)])
    return k.model


def bin_():
    k = Kit()
    k.part("bin", [("Steel", s.lathe([(0, 0), (0.25, 0), (0.3, 0.6), (0.27, 0.6), (0, 0.58)], 12)),
                   ("Green", s.cylinder(0.31, 0.05, center=(0, 0.62, 0), segments=12))])
    return k.model


def saw_track():
    """The slot a saw blade runs along: one metre along X (templates stretch it), hazard
    stripes down both sides."""
    k = Kit()
    k.part("track", [("Dark", s.box((1.0, 0.06, 0.34), (0, 0.03, 0))),
                     ("Hazard", s.box((1.0, 0.05, 0.08), (0, 0.035, 0.28))),
                     ("Hazard", s.box((1.0, 0.05, 0.08), (0, 0.035, -0.28)))])
    return k.model


def saw_blade():
    """A flat toothed disc, 1.4 across, that spins about +Y."""
    k = Kit()
    k.part("blade", [("Metal", s.cylinder(0.62, 0.04, segments=16)),
                     ("Red", s.cylinder(0.15, 0.1, segments=10))] + teeth(0.66, 0.03))
    return k.model


def laser_post():
    """A laser emitter post; its lens at 0.6 looks along +X and shows "on" or "off"."""
    k = Kit()
    k.part("post", [("Dark", s.cylinder(0.16, 0.9, center=(0, 0.45, 0), segments=10)),
                    ("Hazard", s.cylinder(0.18, 0.08, center=(0, 0.85, 0), segments=10)),
                    ("Steel", s.box((0.14, 0.2, 0.2), (0.14, 0.6, 0)))])
    k.part("on", [("Red", s.ellipsoid((0.07, 0.08, 0.08), center=(0.22, 0.6, 0)))])
    k.part("off", [("ScreenOff", s.ellipsoid((0.07, 0.08, 0.08), center=(0.22, 0.6, 0)))])
    return k.model


def camera_post():
    k = Kit()
    k.part("post", [("Dark", s.cylinder(0.3, 0.08, center=(0, 0.04, 0), segments=12)),
                    ("Steel", s.cylinder(0.07, 1.7, center=(0, 0.85, 0), segments=8))])
    return k.model


def camera_head():
    """A security camera looking along +Z; its lens shows "on" (red) or "off"."""
    k = Kit()
    k.part("head", [("Metal", s.rounded_box((0.4, 0.34, 0.7), 0.08, (0, 0, 0.05))),
                    ("Hazard", s.box((0.42, 0.06, 0.22), (0, 0.16, -0.15))),
                    ("Dark", s.cylinder(0.15, 0.1, center=(0, 0, 0.42), axis="z"))])
    k.part("on", [("Red", s.cylinder(0.11, 0.04, center=(0, 0, 0.48), axis="z"))])
    k.part("off", [("ScreenOff", s.cylinder(0.11, 0.04, center=(0, 0, 0.48), axis="z"))])
    return k.model


def switch_plate():
    k = Kit()
    k.part("plate", [("Dark", s.rounded_box((1.3, 0.06, 1.3), 0.03, (0, 0.03, 0))),
                     ("Hazard", s.torus(0.5, 0.04, center=(0, 0.06, 0), sides=6))])
    return k.model


def switch_button():
    """The press button, white so that the game's on and off colours tint it."""
    k = Kit()
    k.part("button", [("White", s.cylinder(0.4, 0.1, center=(0, 0.05, 0), segments=16,
                                           bevel=0.03))])
    return k.model


def manhole_rim():
    k = Kit()
    k.part("rim", [("Steel", s.torus(0.66, 0.08, center=(0, 0.03, 0), sides=6))])
    k.part("pit", [("ScreenOff", s.cylinder(0.62, 0.01, center=(0, 0.005, 0), segments=18))])
    return k.model


def manhole_lid():
    k = Kit()
    k.part("lid", [("Panel", s.cylinder(0.6, 0.06, center=(0, 0.03, 0), segments=18, bevel=0.02)),
                   ("Hazard", s.box((0.8, 0.02, 0.12), (0, 0.065, 0))),
                   ("Hazard", s.box((0.12, 0.02, 0.8), (0, 0.065, 0)))])
    return k.model


def coin():
    """A coin lying face up, a little above the floor: from the camera's height a flat coin
    reads round, where one on its edge would read as a sliver."""
    k = Kit()
    k.part("coin", [("Gold", s.cylinder(0.3, 0.08, segments=16, bevel=0.025)),
                    ("Amber", s.box((0.08, 0.1, 0.26), (0, 0, 0)))], pos=[0, 0.35, 0])
    return k.model


def key():
    """A key lying flat, drawn large enough to read at phone size."""
    k = Kit()
    k.part("key", [("Gold", s.torus(0.19, 0.055, segments=12, sides=6)),
                   ("Gold", s.box((0.55, 0.09, 0.08), (0.46, 0, 0))),
                   ("Gold", s.box((0.08, 0.08, 0.19), (0.62, 0, -0.11))),
                   ("Gold", s.box((0.08, 0.08, 0.14), (0.47, 0, -0.08)))], pos=[-0.15, 0.35, 0])
    return k.model


def loot_box():
    """A chest in two states, each drawn whole by its own part: "closed" (the lid shut), and
    "open" (the treasure showing, its "lid" tipped back) for a template to show instead."""
    k = Kit()

    def lid(y, z):
        return [("Orange", s.rounded_box((0.9, 0.22, 0.6), 0.05, (0, y, z))),
                ("Gold", s.box((0.1, 0.24, 0.64), (0, y, z)))]
    chest = [("Orange", s.rounded_box((0.9, 0.5, 0.6), 0.05, (0, 0.25, 0))),
             ("Gold", s.box((0.94, 0.08, 0.64), (0, 0.42, 0))),
             ("Gold", s.box((0.14, 0.16, 0.04), (0, 0.36, 0.31)))]
    k.part("closed", chest + lid(0.61, 0))
    opened = k.part("open", chest + [("Gold", s.box((0.8, 0.04, 0.5), (0, 0.48, 0)))])
    k.part("lid", lid(0.11, 0.3), opened, pos=[0, 0.5, -0.3], euler=[-110, 0, 0])
    return k.model


def bed():
    """A bunk, 1.4 by 2.4, its pillow toward +Z."""
    k = Kit()
    k.part("bed", [("Steel", s.box((1.4, 0.5, 2.4), (0, 0.25, 0))),
                   ("Glass", s.rounded_box((1.3, 0.16, 2.2), 0.06, (0, 0.56, -0.05))),
                   ("White", s.rounded_box((0.9, 0.14, 0.4), 0.06, (0, 0.68, 0.8)))])
    return k.model


def cassette():
    """A storage unit with a slot of tapes, 1.2 by 0.6."""
    k = Kit()
    k.part("cassette", [("Panel", s.rounded_box((1.2, 0.8, 0.6), 0.05, (0, 0.4, 0))),
                        ("Dark", s.box((0.9, 0.3, 0.02), (0, 0.45, 0.31)))] +
           [(("Amber", "Red", "Green")[i % 3], s.box((0.12, 0.22, 0.03), (-0.33 + 0.13 * i, 0.45, 0.32)))
            for i in range(6)])
    return k.model


def control_board():
    """A long desk of controls, 2 by 0.8, with a row of screens."""
    k = Kit()
    panel = screens(k, dict(pos=[0, 0.86, -0.2], euler=[55, 0, 0]), 1.9,
                    [(x, -0.3, 0.55, 0.45) for x in (-0.62, 0, 0.62)])
    k.part("desk", desk(2.0, 0.8) + panel)
    return k.model


def electric_box():
    """A tall fuse cabinet, 0.9 by 0.5, with a hazard-striped door."""
    k = Kit()
    k.part("cabinet", [("Panel", s.box((0.9, 1.4, 0.5), (0, 0.7, 0))),
                       ("Hazard", s.box((0.6, 0.6, 0.02), (0, 0.9, 0.26))),
                       ("Dark", s.box((0.5, 0.1, 0.03), (0, 0.9, 0.27))),
                       ("Green", s.cylinder(0.04, 0.03, center=(0.3, 1.25, 0.26), axis="z"))])
    return k.model


def resources():
    """Stacked supply crates and a drum, 1.3 by 0.9; no orange, which is the loot's."""
    k = Kit()
    k.part("supplies", [("Crate", s.box((0.65, 0.8, 0.9), (-0.35, 0.4, 0))),
                        ("Wood", s.box((0.67, 0.08, 0.92), (-0.35, 0.76, 0))),
                        ("Panel", s.cylinder(0.3, 0.6, center=(0.35, 0.3, 0.1), segments=12)),
                        ("Dark", s.torus(0.3, 0.03, center=(0.35, 0.45, 0.1), segments=12, sides=4))])
    return k.model


def steering_chair():
    """The pilot's chair facing +Z."""
    k = Kit()
    k.part("chair", [("Dark", s.cylinder(0.35, 0.06, center=(0, 0.03, 0), segments=10)),
                     ("Steel", s.cylinder(0.06, 0.3, center=(0, 0.2, 0), segments=8)),
                     ("Red", s.rounded_box((0.9, 0.16, 0.8), 0.06, (0, 0.4, 0))),
                     ("Red", s.rounded_box((0.9, 0.7, 0.16), 0.06, (0, 0.75, -0.35)))])
    return k.model


def sync_screens():
    """A bank of screens, 2.2 wide and 0.4 deep, tipped back toward the camera above."""
    k = Kit()
    panel = screens(k, dict(pos=[0, 1.0, 0.2], euler=[60, 0, 0]), 2.2,
                    [(x, z, 0.62, 0.2) for x in (-0.7, 0, 0.7) for z in (-0.15, -0.42)])
    k.part("frame", [("Dark", s.box((2.2, 1.0, 0.4), (0, 0.5, 0)))] + panel)
    return k.model


def speech_bubble():
    """A white speech balloon over a character's head, its tail pointing down."""
    k = Kit()
    k.part("bubble", [("White", s.ellipsoid((0.55, 0.4, 0.25), center=(0, 0.45, 0), segments=16,
                                            rings=6)),
                      ("White", s.lathe([(0.0, 0.0), (0.12, 0.14), (0.0, 0.16)], 8,
                                        center=(-0.18, 0.0, 0)))])
    return k.model


PROPS = {
    "Console": console, "Crate": crate, "Table": table, "Plant": plant, "Pipe": pipe,
    "Door": door, "Wall": wall, "Floor": floor, "Locker": locker, "Reactor": reactor,
    "Bin": bin_, "SawTrack": saw_track, "SawBlade": saw_blade, "LaserPost": laser_post,
    "CameraPost": camera_post, "CameraHead": camera_head, "SwitchPlate": switch_plate,
    "SwitchButton": switch_button, "ManholeRim": manhole_rim, "ManholeLid": manhole_lid,
    "Coin": coin, "Key": key, "LootBox": loot_box, "SpeechBubble": speech_bubble,
    "Bed": bed, "Cassette": cassette, "ControlBoard": control_board,
    "ElectricBox": electric_box, "Resources": resources, "SteeringChair": steering_chair,
    "SyncScreens": sync_screens,
}
WEAPONS = ["Default", "Axe", "Sword", "Screwdriver", "Blade", "Saw", "Hammer", "Bazooka",
           "Revolver", "Pistol"]
