#!/usr/bin/env python3
"""Writes the stage object templates (assets/StageObjects): traps, the switch, the manhole,
loot, one obstacle per furniture kind and the station props that dress the levels. The
objects the game moves, shows or hits are the templates' own (colliders, blades, points,
gates, sight zones); what they look like is a model of assets/models/props nested under them
(tools/models/make_models.py writes those), stood up from its +Y-up frame onto the stage."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "StageObjects")

# What the models do not draw: the beam, the camera's sight, the switch's glow, the hatch's sign.
MATERIALS = {
    "Beam": ("Unlit", [1, 0.15, 0.2, 1]),
    "Sight": ("Transparent", [1, 0.85, 0.2, 0.28]),
    "Glow": ("Unlit", [0.3, 1, 0.5, 1]),
    "Sign": ("Unlit", [1, 0.7, 0.15, 1]),
}
UPRIGHT = (-90, 0, 0)  # a model stood up on the stage, its front (+Z) up the screen (+Y)
FACING = (90, 0, 180)  # stood up with its front toward the camera (-Y)


def clip(name):
    """A sound of assets/Sounds (tools/audio_synth writes them)."""
    return {"asset": "Sounds/" + name}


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

    def model(self, name, parent, model, pos=(0, 0, 0), euler=UPRIGHT, scale=None, children=None):
        """Nests models/props/MODEL; children: overrides of its parts by path."""
        obj = {"id": len(self.objects) + 1, "name": name, "parent": parent,
               "prefab": "models/props/" + model}
        transform = {"position": list(pos), "euler": list(euler)}
        if scale:
            transform["scale"] = list(scale)
        obj["overrides"] = {"transform": transform}
        if children:
            obj["overrides"]["children"] = children
        self.objects.append(obj)
        return obj["id"]

    def write(self, path):
        full = os.path.join(ROOT, path + ".prefab.json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write('{ "objects": [\n')
            f.write(",\n".join("  " + json.dumps(o) for o in self.objects))
            f.write("\n] }\n")


def ref(i, component=None, path=None):
    r = {"ref": i}
    if path:
        r["path"] = path
    if component:
        r["component"] = component
    return r


def hidden(*parts):
    return {p: {"active": False} for p in parts}


def flat(*parts):
    """Parts that lie on the floor (or stand in a wall) cast no shadow worth a draw."""
    return {p: {"MeshRenderer": {"castShadows": False}} for p in parts}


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
    t.model("Track", r, "SawTrack", scale=(6, 1, 1), children=flat("track"))
    a = t.add("PointA", r, (-3, 0, 0))
    b = t.add("PointB", r, (3, 0, 0))
    blade = t.add("Blade", r, (-1.5, 0, 0), layer="Trap", tag="Trap")
    t.comp(blade, "SphereCollider", isTrigger=True, radius=0.7)
    spinner = t.add("Spinner", blade, (0, 0, -0.35))
    t.comp(spinner, "Animator", controller={"asset": "StageObjects/SawSpin"}, enabled=False)
    t.model("BladeModel", spinner, "SawBlade")
    s = sparks(t, blade, [1, 0.75, 0.3, 1], 40, pos=(0, 0, -0.05))
    t.comp(r, "Saw", col=ref(blade, "SphereCollider"), autoStart=True, bladeAnim=ref(spinner, "Animator"),
           effects=[ref(s, "ParticleSystem")], movingBlade=ref(blade), pointA=ref(a), pointB=ref(b),
           moveSpeed=3, edgeSize=1.5, sfxHit=clip("Saw"))
    t.write("Saw")


def laser():
    t = Template("Laser")
    r = t.root
    points = []
    # The posts' lenses look along their +X: the base's toward the end, the end's back at it.
    for name, x, euler in (("BasePoint", -3, UPRIGHT), ("EndPoint", 3, (90, 0, 180))):
        t.model(name + "Post", r, "LaserPost", (x, 0, 0), euler, children=hidden("off"))
        points.append(t.add(name, r, (x * 0.95, 0, -0.6)))
    line = t.add("Beam", r)
    t.comp(line, "LineRenderer", materials=[{"asset": "StageObjects/materials/Beam"}],
           startWidth=0.14, endWidth=0.14, startColor=[1, 0.2, 0.25, 1], endColor=[1, 0.2, 0.25, 1],
           positions=[[-2.85, 0, -0.6], [2.85, 0, -0.6]], enabled=False)
    s = sparks(t, points[0], [1, 0.3, 0.3, 1], 15)
    t.comp(r, "LaserTrap", autoStart=True, rayMask={"value": 768},
           basePoint=ref(points[0]), endPoint=ref(points[1]), effects=[ref(s, "ParticleSystem")],
           laserLine=ref(line, "LineRenderer"), sfxHit=clip("Laser"))
    t.write("Laser")


def camera():
    t = Template("Camera")
    r = t.root
    t.model("Pole", r, "CameraPost")
    # The head looks along -Y at its zone; its red lens is lit while the camera is on.
    head = t.model("Head", r, "CameraHead", (0, -0.3, -1.8), FACING, children=hidden("on", "off"))
    zone = t.add("Zone", r, (0, -2.6, -0.5), layer="Trap", tag="Trap")
    t.comp(zone, "BoxCollider", isTrigger=True, size=[3, 3.6, 1])
    sight = t.shape("Sight", r, "Cube", "Sight", (0, -2.6, -0.03), scale=(3, 3.6, 0.02), shadows=False,
                    active=False)
    t.comp(r, "WatchCamera", col=ref(zone, "BoxCollider"), autoStart=True, Type="Camera",
           sights=[ref(sight), ref(head, path="on")], sfxHit=clip("Beep"))
    t.write("Camera")


def switch():
    t = Template("Switch", layer="Trap")
    r = t.root
    t.comp(r, "BoxCollider", isTrigger=True, size=[1.2, 1.2, 0.6], center=[0, 0, -0.3])
    t.model("Plate", r, "SwitchPlate", children=flat("plate"))
    glow = t.shape("Glow", r, "Cylinder", "Glow", (0, 0, -0.065), euler=(90, 0, 0),
                   scale=(1.05, 0.005, 1.05), shadows=False, active=False)
    button = t.model("Button", r, "SwitchButton", (0, 0, -0.06))
    s = sparks(t, r, [0.4, 1, 0.5, 1], 0, name="Turn", loop=False, burst=20)
    t.comp(r, "TrapSwitch", buttonMeshRenderer=ref(button, "MeshRenderer", "button"), eTurn=ref(s, "ParticleSystem"),
           switchActive=ref(glow), colorOn=[0.25, 0.85, 0.45, 1], colorOff=[0.9, 0.3, 0.35, 1],
           sfxTurn=clip("Switch"))
    t.write("Switch")


def manhole():
    t = Template("Manhole", layer="TapBox", tag="Manhole")
    r = t.root
    t.comp(r, "BoxCollider", isTrigger=True, size=[1.4, 1.4, 0.6], center=[0, 0, -0.3])
    t.model("Rim", r, "ManholeRim", children=flat("rim", "pit"))
    hole = t.add("Hole", r)
    # The lid hangs from a hinge at the hatch's south edge, so it flips up toward the camera.
    gate = t.add("Gate", r, (0, -0.6, -0.06), euler=(0, 0, 180))
    t.model("Lid", gate, "ManholeLid", (0, -0.6, 0.06))
    sign = t.add("HideSign", r, (0, 0, -2.2), active=False)
    t.shape("Arrow", sign, "Cube", "Sign", euler=(0, 45, 0), scale=(0.35, 0.35, 0.35), shadows=False)
    s = sparks(t, r, [0.7, 0.7, 0.75, 0.8], 0, name="Open", loop=False, burst=16)
    t.comp(r, "Manhole", Index=1, col=ref(r, "BoxCollider"), hideSign=ref(sign), eOpen=ref(s, "ParticleSystem"),
           Gate=ref(gate), Hole=ref(hole), sfxOpen=clip("Teleport"))
    t.write("Manhole")


def loot(name, kind, value, model, part, children=None, scale=None):
    """part: the model's node whose renderer is the loot's mesh (hidden when a box breaks).
    scale: a box's (its body is never scaled by the game; a coin's and key's are)."""
    t = Template(name, layer="Loot" if kind != "LootBox" else "TapBox",
                 tag="Loot" if kind != "LootBox" else "LootBox")
    r = t.root
    if kind == "LootBox":
        t.comp(r, "BoxCollider", isTrigger=True, size=[1, 1, 1], center=[0, 0, -0.5])
    else:
        # A dropped coin is picked up only once it has popped in; a placed one from set-up.
        t.comp(r, "SphereCollider", isTrigger=True, radius=0.45, center=[0, 0, -0.5],
               enabled=kind != "Coin")
    body = t.model("Body", r, model, euler=FACING, scale=scale, children=children)
    spark = sparks(t, r, [1, 0.95, 0.6, 1], 3, name="Spark", pos=(0, 0, -0.6))
    collect = sparks(t, r, [1, 0.9, 0.4, 1], 0, name="Collect", pos=(0, 0, -0.6), loop=False, burst=14)
    t.objects[spark - 1]["components"][0]["fields"]["main"]["playOnAwake"] = True
    fields = dict(Type=kind, Value=value, col=ref(r, "BoxCollider" if kind == "LootBox" else "SphereCollider"),
                  body=ref(body), mesh=ref(body, "MeshRenderer", part),
                  eSpark=ref(spark, "ParticleSystem"), eCollect=ref(collect, "ParticleSystem"),
                  sfxCollected=clip(name))
    t.comp(r, "LootBox" if kind == "LootBox" else "Loot", **fields)
    t.write(name)


# Furniture: (kind, collider size, model, its scale, parts hidden); heights toward -Z.
FURNITURE = [
    ("Bed", (1.4, 2.4, 0.8), "Bed", None, ()),
    ("Bin", (0.8, 0.8, 1), "Bin", (1.3, 1.4, 1.3), ()),
    ("Box", (1, 1, 1), "Crate", None, ()),
    ("Cassette", (1.2, 0.6, 0.8), "Cassette", None, ()),
    ("Computer", (1.2, 0.8, 1.2), "Console", None, ("off",)),
    ("ControlBoard", (2, 0.8, 1), "ControlBoard", None, ("off",)),
    ("ElectricBox", (0.9, 0.5, 1.4), "ElectricBox", None, ()),
    ("Locker", (0.8, 0.7, 2), "Locker", None, ()),
    ("Reactor", (1.6, 1.6, 1.8), "Reactor", (0.9, 1, 0.9), ("off",)),
    ("Resources", (1.4, 1, 0.8), "Resources", None, ()),
    ("RoundTable", (1.8, 1.8, 0.8), "Table", None, ()),
    ("SteeringChair", (0.9, 0.9, 1.2), "SteeringChair", None, ()),
    ("SyncScreens", (2.2, 0.4, 1.6), "SyncScreens", None, ("off",)),
    ("Wall1", (3, 0.4, 1.6), "Wall", None, ()),
]


def furniture(kind, size, model, scale, off):
    t = Template(kind, layer="Obstacle")
    r = t.root
    t.comp(r, "Rigidbody", isKinematic=True, useGravity=False)
    t.comp(r, "BoxCollider", size=list(size), center=[0, 0, -size[2] / 2])
    body = t.add("Body", r)
    t.model("Model", body, model, euler=FACING, scale=scale, children=hidden(*off))
    t.comp(r, "Obstacle", Type=kind, col=ref(r, "BoxCollider"), rigid=ref(r, "Rigidbody"), body=ref(body))
    t.write("Obstacles/" + kind)


# Station props without a furniture kind: (name, collider size or None for a decoration that
# blocks nothing, model, parts hidden, parts without a shadow). A plant stands in the way; a
# pipe runs along a wall's top and a door is set into a wall, where a shadow would not show.
PROPS = [
    ("Plant", (0.7, 0.7, 1.2), "Plant", (), ()),
    ("Pipe", None, "Pipe", (), ("pipe",)),
    ("Door", None, "Door", ("open",), ("frame", "closed/leaf_l", "closed/leaf_r")),
]


def prop(name, size, model, off, unshadowed):
    t = Template(name, layer="Obstacle" if size else None)
    r = t.root
    if size:
        t.comp(r, "BoxCollider", size=list(size), center=[0, 0, -size[2] / 2])
    children = hidden(*off)
    children.update(flat(*unshadowed))
    t.model("Model", r, model, euler=FACING, children=children)
    t.write("Props/" + name)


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
    loot("Coin", "Coin", 1, "Coin", "coin")
    loot("Key", "Key", 0, "Key", "key")
    loot("LootBox", "LootBox", 5, "LootBox", "closed", children=hidden("open"), scale=(1.25,) * 3)
    for kind, size, model, scale, off in FURNITURE:
        furniture(kind, size, model, scale, off)
    for name, size, model, off, unshadowed in PROPS:
        prop(name, size, model, off, unshadowed)
