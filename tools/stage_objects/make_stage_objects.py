#!/usr/bin/env python3
"""Writes the stage object templates (assets/StageObjects): traps, the switch, the manhole,
loot and one obstacle per furniture kind, built from the engine's primitive meshes."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "StageObjects")

MATERIALS = {
    "Metal": ("Lit", [0.62, 0.66, 0.72, 1]),
    "Dark": ("Lit", [0.16, 0.18, 0.24, 1]),
    "Blade": ("Lit", [0.85, 0.87, 0.9, 1]),
    "Hazard": ("Lit", [0.95, 0.75, 0.1, 1]),
    "Beam": ("Unlit", [1, 0.15, 0.2, 1]),
    "Emitter": ("Unlit", [1, 0.35, 0.35, 1]),
    "Lens": ("Unlit", [0.25, 0.85, 1, 1]),
    "Sight": ("Transparent", [1, 0.85, 0.2, 0.28]),
    "Button": ("Lit", [0.9, 0.3, 0.35, 1]),
    "Glow": ("Unlit", [0.3, 1, 0.5, 1]),
    "Lid": ("Lit", [0.42, 0.46, 0.52, 1]),
    "Pit": ("Unlit", [0.02, 0.02, 0.04, 1]),
    "Sign": ("Unlit", [1, 0.7, 0.15, 1]),
    "Coin": ("Transparent", [1, 0.82, 0.2, 1]),
    "Treasure": ("Lit", [0.58, 0.32, 0.85, 1]),
    "Key": ("Transparent", [0.3, 0.85, 1, 1]),
    "Chest": ("Lit", [0.55, 0.33, 0.15, 1]),
    "Cloth": ("Lit", [0.35, 0.5, 0.85, 1]),
    "Screen": ("Unlit", [0.3, 0.9, 0.7, 1]),
    "Green": ("Lit", [0.3, 0.65, 0.4, 1]),
    "Red": ("Lit", [0.8, 0.25, 0.25, 1]),
    "Spark": ("Unlit", [1, 0.8, 0.3, 1]),
}


class Template:
    def __init__(self, name, layer="Default", tag=None):
        self.objects = []
        self.root = self.add(name, None, layer=layer, tag=tag)

    def add(self, name, parent, pos=(0, 0, 0), euler=(0, 0, 0), scale=(1, 1, 1), layer=None,
            tag=None, active=True):
        obj = {"id": len(self.objects) + 1, "name": name}
        if parent is not None:
            obj["parent"] = parent
        if tag:
            obj["tag"] = tag
        if layer:
            obj["layer"] = layer
        if not active:
            obj["active"] = False
        obj["transform"] = {"position": list(pos), "euler": list(euler), "scale": list(scale)}
        obj["components"] = []
        self.objects.append(obj)
        return obj["id"]

    def comp(self, obj, kind, **fields):
        self.objects[obj - 1]["components"].append({"type": kind, "fields": fields})

    def shape(self, name, parent, mesh, material, pos=(0, 0, 0), euler=(0, 0, 0),
              scale=(1, 1, 1), shadows=True, **kw):
        o = self.add(name, parent, pos, euler, scale, **kw)
        self.comp(o, "MeshFilter", mesh={"asset": "meshes/" + mesh})
        fields = {"materials": [{"asset": "StageObjects/materials/" + material}]}
        if not shadows:
            fields["castShadows"] = False
        self.comp(o, "MeshRenderer", **fields)
        return o

    def write(self, path):
        full = os.path.join(ROOT, path + ".prefab.json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write('{ "objects": [\n')
            f.write(",\n".join("  " + json.dumps(o) for o in self.objects))
            f.write("\n] }\n")


def ref(i, component=None):
    return {"ref": i, "component": component} if component else {"ref": i}


def sparks(t, parent, color, rate, name="Sparks", pos=(0, 0, 0), loop=True, burst=0):
    o = t.add(name, parent, pos)
    t.comp(o, "ParticleSystem",
           materials=[{"asset": "Characters/materials/Particle"}],
           main={"duration": 1, "loop": loop, "startLifetime": 0.4, "startSpeed": 3,
                 "startSize": 0.18, "startColor": color, "gravityModifier": 0.5,
                 "playOnAwake": False, "maxParticles": 200, "simulationSpace": "World"},
           emission={"rateOverTime": rate, "bursts": [{"time": 0, "count": burst}] if burst else []},
           shape={"shapeType": "Sphere", "radius": 0.3})
    return o


def saw():
    t = Template("Saw")
    r = t.root
    t.shape("Slot", r, "Cube", "Dark", (0, 0, -0.02), scale=(6, 0.3, 0.06), shadows=False)
    t.shape("StripeA", r, "Cube", "Hazard", (0, 0.28, -0.02), scale=(6, 0.08, 0.05), shadows=False)
    t.shape("StripeB", r, "Cube", "Hazard", (0, -0.28, -0.02), scale=(6, 0.08, 0.05), shadows=False)
    a = t.add("PointA", r, (-3, 0, 0))
    b = t.add("PointB", r, (3, 0, 0))
    blade = t.add("Blade", r, (-1.5, 0, 0), layer="Trap", tag="Trap")
    t.comp(blade, "SphereCollider", isTrigger=True, radius=0.7)
    spinner = t.add("Spinner", blade, (0, 0, -0.35))
    t.comp(spinner, "Animator", controller={"asset": "StageObjects/SawSpin"}, enabled=False)
    t.shape("Disc", spinner, "Cylinder", "Blade", euler=(90, 0, 0), scale=(1.4, 0.03, 1.4))
    for k in range(8):
        t.shape("Tooth", spinner, "Cube", "Blade", euler=(0, 0, k * 45), scale=(0.22, 1.7, 0.05))
    t.shape("Hub", spinner, "Cylinder", "Red", (0, 0, -0.05), euler=(90, 0, 0), scale=(0.35, 0.05, 0.35))
    s = sparks(t, blade, [1, 0.75, 0.3, 1], 40, pos=(0, 0, -0.05))
    t.comp(r, "Saw", col=ref(blade, "SphereCollider"), autoStart=True, bladeAnim=ref(spinner, "Animator"),
           effects=[ref(s, "ParticleSystem")], movingBlade=ref(blade), pointA=ref(a), pointB=ref(b),
           moveSpeed=3, edgeSize=1.5)
    t.write("Saw")


def laser():
    t = Template("Laser")
    r = t.root
    points = []
    for name, x in (("BasePoint", -3), ("EndPoint", 3)):
        post = t.shape(name + "Post", r, "Cube", "Metal", (x, 0, -0.5), scale=(0.4, 0.4, 1))
        points.append(t.add(name, r, (x * 0.95, 0, -0.6)))
        t.shape("Emitter", points[-1], "Sphere", "Emitter", scale=(0.25, 0.25, 0.25), shadows=False)
    line = t.add("Beam", r)
    t.comp(line, "LineRenderer", materials=[{"asset": "StageObjects/materials/Beam"}],
           startWidth=0.14, endWidth=0.14, startColor=[1, 0.2, 0.25, 1], endColor=[1, 0.2, 0.25, 1],
           positions=[[-2.85, 0, -0.6], [2.85, 0, -0.6]], enabled=False)
    s = sparks(t, points[0], [1, 0.3, 0.3, 1], 15)
    t.comp(r, "LaserTrap", autoStart=True, rayMask={"value": 768},
           basePoint=ref(points[0]), endPoint=ref(points[1]), effects=[ref(s, "ParticleSystem")],
           laserLine=ref(line, "LineRenderer"))
    t.write("Laser")


def camera():
    t = Template("Camera")
    r = t.root
    t.shape("Pole", r, "Cube", "Dark", (0, 0, -0.9), scale=(0.25, 0.25, 1.8))
    head = t.shape("Head", r, "Cube", "Dark", (0, -0.3, -1.8), scale=(0.5, 0.8, 0.4))
    t.shape("Lens", head, "Sphere", "Lens", (0, -0.5, 0), scale=(0.6, 0.3, 0.6), shadows=False)
    zone = t.add("Zone", r, (0, -2.6, -0.5), layer="Trap", tag="Trap")
    t.comp(zone, "BoxCollider", isTrigger=True, size=[3, 3.6, 1])
    sight = t.shape("Sight", r, "Cube", "Sight", (0, -2.6, -0.03), scale=(3, 3.6, 0.02), shadows=False,
                    active=False)
    t.comp(r, "WatchCamera", col=ref(zone, "BoxCollider"), autoStart=True, Type="Camera",
           sights=[ref(sight)])
    t.write("Camera")


def switch():
    t = Template("Switch", layer="Trap")
    r = t.root
    t.comp(r, "BoxCollider", isTrigger=True, size=[1.2, 1.2, 0.6], center=[0, 0, -0.3])
    t.shape("Plate", r, "Cube", "Dark", (0, 0, -0.03), scale=(1.3, 1.3, 0.06), shadows=False)
    glow = t.shape("Glow", r, "Cylinder", "Glow", (0, 0, -0.065), euler=(90, 0, 0),
                   scale=(1.05, 0.005, 1.05), shadows=False, active=False)
    button = t.shape("Button", r, "Cylinder", "Button", (0, 0, -0.15), euler=(90, 0, 0),
                     scale=(0.8, 0.08, 0.8))
    s = sparks(t, r, [0.4, 1, 0.5, 1], 0, name="Turn", loop=False, burst=20)
    t.comp(r, "TrapSwitch", buttonMeshRenderer=ref(button, "MeshRenderer"), eTurn=ref(s, "ParticleSystem"),
           switchActive=ref(glow), colorOn=[0.25, 0.85, 0.45, 1], colorOff=[0.9, 0.3, 0.35, 1])
    t.write("Switch")


def manhole():
    t = Template("Manhole", layer="TapBox", tag="Manhole")
    r = t.root
    t.comp(r, "BoxCollider", isTrigger=True, size=[1.4, 1.4, 0.6], center=[0, 0, -0.3])
    t.shape("Rim", r, "Cylinder", "Metal", (0, 0, -0.02), euler=(90, 0, 0), scale=(1.5, 0.02, 1.5),
            shadows=False)
    t.shape("Pit", r, "Cylinder", "Pit", (0, 0, -0.045), euler=(90, 0, 0), scale=(1.2, 0.005, 1.2),
            shadows=False)
    hole = t.add("Hole", r)
    # The lid hangs from a hinge at the hatch's south edge, so it flips up toward the camera.
    gate = t.add("Gate", r, (0, -0.6, -0.06), euler=(0, 0, 180))
    t.shape("Lid", gate, "Cylinder", "Lid", (0, -0.6, 0), euler=(90, 0, 0), scale=(1.2, 0.03, 1.2))
    sign = t.add("HideSign", r, (0, 0, -2.2), active=False)
    t.shape("Arrow", sign, "Cube", "Sign", euler=(0, 45, 0), scale=(0.35, 0.35, 0.35), shadows=False)
    s = sparks(t, r, [0.7, 0.7, 0.75, 0.8], 0, name="Open", loop=False, burst=16)
    t.comp(r, "Manhole", Index=1, col=ref(r, "BoxCollider"), hideSign=ref(sign), eOpen=ref(s, "ParticleSystem"),
           Gate=ref(gate), Hole=ref(hole))
    t.write("Manhole")


def loot(name, kind, value, material, parts):
    t = Template(name, layer="Loot" if kind != "LootBox" else "TapBox",
                 tag="Loot" if kind != "LootBox" else "LootBox")
    r = t.root
    if kind == "LootBox":
        t.comp(r, "BoxCollider", isTrigger=True, size=[1, 1, 1], center=[0, 0, -0.5])
    else:
        # A dropped coin is picked up only once it has popped in; a placed one from set-up.
        t.comp(r, "SphereCollider", isTrigger=True, radius=0.45, center=[0, 0, -0.5],
               enabled=kind != "Coin")
    body = t.shape("Body", r, parts[0][0], material, parts[0][1], parts[0][2], parts[0][3])
    for mesh, pos, euler, scale in parts[1:]:
        t.shape("Part", body, mesh, material, pos, euler, scale)
    spark = sparks(t, r, [1, 0.95, 0.6, 1], 3, name="Spark", pos=(0, 0, -0.6))
    collect = sparks(t, r, [1, 0.9, 0.4, 1], 0, name="Collect", pos=(0, 0, -0.6), loop=False, burst=14)
    t.objects[spark - 1]["components"][0]["fields"]["main"]["playOnAwake"] = True
    fields = dict(Type=kind, Value=value, col=ref(r, "BoxCollider" if kind == "LootBox" else "SphereCollider"),
                  body=ref(body), eSpark=ref(spark, "ParticleSystem"), eCollect=ref(collect, "ParticleSystem"))
    t.comp(r, "LootBox" if kind == "LootBox" else "Loot", **fields)
    t.write(name)


# Furniture: (kind, collider size, [(mesh, material, position, scale)]); heights toward -Z.
FURNITURE = [
    ("Bed", (1.4, 2.4, 0.8), [("Cube", "Metal", (0, 0, -0.25), (1.4, 2.4, 0.5)),
                              ("Cube", "Cloth", (0, 0.2, -0.55), (1.3, 1.9, 0.15)),
                              ("Cube", "Key", (0, -0.9, -0.6), (1.1, 0.45, 0.15))]),
    ("Bin", (0.8, 0.8, 1), [("Cylinder", "Green", (0, 0, -0.5), (0.8, 0.5, 0.8))]),
    ("Box", (1, 1, 1), [("Cube", "Chest", (0, 0, -0.5), (1, 1, 1))]),
    ("Cassette", (1.2, 0.6, 0.8), [("Cube", "Dark", (0, 0, -0.4), (1.2, 0.6, 0.8)),
                                   ("Cube", "Metal", (0, -0.31, -0.45), (0.9, 0.02, 0.3))]),
    ("Computer", (1.2, 0.8, 1.2), [("Cube", "Metal", (0, 0, -0.4), (1.2, 0.8, 0.8)),
                                   ("Cube", "Screen", (0, -0.1, -1), (0.9, 0.08, 0.6))]),
    ("ControlBoard", (2, 0.8, 1), [("Cube", "Dark", (0, 0, -0.45), (2, 0.8, 0.9)),
                                   ("Cube", "Screen", (-0.5, -0.2, -0.92), (0.6, 0.3, 0.05)),
                                   ("Cube", "Red", (0.5, -0.2, -0.92), (0.3, 0.3, 0.05))]),
    ("ElectricBox", (0.9, 0.5, 1.4), [("Cube", "Hazard", (0, 0, -0.7), (0.9, 0.5, 1.4)),
                                      ("Cube", "Dark", (0, -0.26, -0.9), (0.5, 0.02, 0.5))]),
    ("Locker", (0.8, 0.7, 2), [("Cube", "Cloth", (0, 0, -1), (0.8, 0.7, 2)),
                               ("Cube", "Metal", (0.2, -0.36, -1.1), (0.08, 0.02, 0.4))]),
    ("Reactor", (1.6, 1.6, 1.8), [("Cylinder", "Metal", (0, 0, -0.9), (1.6, 0.9, 1.6)),
                                  ("Sphere", "Lens", (0, 0, -1.8), (1, 1, 1))]),
    ("Resources", (1.4, 1, 0.8), [("Cube", "Chest", (-0.35, 0, -0.4), (0.65, 0.9, 0.8)),
                                  ("Cube", "Green", (0.35, 0, -0.3), (0.65, 0.9, 0.6))]),
    ("RoundTable", (1.8, 1.8, 0.8), [("Cylinder", "Metal", (0, 0, -0.75), (1.8, 0.05, 1.8)),
                                     ("Cylinder", "Dark", (0, 0, -0.37), (0.3, 0.37, 0.3))]),
    ("SteeringChair", (0.9, 0.9, 1.2), [("Cube", "Cloth", (0, 0, -0.3), (0.9, 0.9, 0.2)),
                                        ("Cube", "Cloth", (0, 0.4, -0.7), (0.9, 0.15, 0.8)),
                                        ("Cylinder", "Dark", (0, 0, -0.1), (0.2, 0.1, 0.2))]),
    ("SyncScreens", (2.2, 0.4, 1.6), [("Cube", "Dark", (0, 0, -0.8), (2.2, 0.4, 1.6)),
                                      ("Cube", "Screen", (-0.55, -0.21, -0.9), (0.9, 0.02, 0.8)),
                                      ("Cube", "Screen", (0.55, -0.21, -0.9), (0.9, 0.02, 0.8))]),
    ("Wall1", (3, 0.4, 1.6), [("Cube", "Metal", (0, 0, -0.8), (3, 0.4, 1.6))]),
]


def furniture(kind, size, parts):
    t = Template(kind, layer="Obstacle")
    r = t.root
    t.comp(r, "Rigidbody", isKinematic=True, useGravity=False)
    t.comp(r, "BoxCollider", size=list(size), center=[0, 0, -size[2] / 2])
    body = t.add("Body", r)
    for mesh, material, pos, scale in parts:
        t.shape("Part", body, mesh, material, pos, (90, 0, 0) if mesh == "Cylinder" else (0, 0, 0),
                (scale[0], scale[2] / 2, scale[1]) if mesh == "Cylinder" else scale)
    t.comp(r, "Obstacle", Type=kind, col=ref(r, "BoxCollider"), rigid=ref(r, "Rigidbody"), body=ref(body))
    t.write("Obstacles/" + kind)


def spin_controller():
    keys = [0, 0.1, 0.2, 0.3]
    values = [[0, 0, a] for a in (0, 120, 240, 360)]
    controller = {"defaultState": "Spin", "states": [{"name": "Spin", "loop": True, "clip": {
        "curves": [{"path": "", "property": "Rotation", "times": keys, "values": values}]}}]}
    with open(os.path.join(ROOT, "SawSpin.controller.json"), "w") as f:
        json.dump(controller, f, indent=1)
        f.write("\n")


def materials():
    os.makedirs(os.path.join(ROOT, "materials"), exist_ok=True)
    for name, (shader, color) in MATERIALS.items():
        with open(os.path.join(ROOT, "materials", name + ".material.json"), "w") as f:
            json.dump({"shader": shader, "colors": {"_Color": color}}, f)
            f.write("\n")


if __name__ == "__main__":
    materials()
    spin_controller()
    saw()
    laser()
    camera()
    switch()
    manhole()
    loot("Coin", "Coin", 1, "Coin", [("Cylinder", (0, 0, -0.5), (90, 0, 0), (0.6, 0.06, 0.6))])
    loot("Key", "Key", 0, "Key", [("Sphere", (0, 0.25, -0.5), (0, 0, 0), (0.4, 0.4, 0.15)),
                                  ("Cube", (0, -0.9, 0), (0, 0, 0), (0.3, 1.6, 0.6))])
    loot("LootBox", "LootBox", 5, "Treasure", [("Cube", (0, 0, -0.45), (0, 0, 0), (0.9, 0.7, 0.9)),
                                            ("Cube", (0, 0, -0.1), (0, 0, 0), (1.05, 1.05, 0.15))])
    for kind, size, parts in FURNITURE:
        furniture(kind, size, parts)
