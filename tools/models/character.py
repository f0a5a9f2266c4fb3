"""The character figure every imposter and crewmate shares: a rounded bean body with a visor,
a backpack, two mitten hands and short legs, built from rigid parts, and its clips.

Node tree (paths below the model's root, as the animator controllers name them):
    body (the bean, pivot at the hips) / visor, backpack, hand_r / grip, hand_l, head
    legs / leg_l, leg_r
"grip" is where a weapon sits in the right hand; "head" is where the speech bubble and head
pieces sit.
"""
from gltf_writer import Mesh, Model
import shapes

HIP = 0.32
REST = {
    "body": {"translation": [0, HIP, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
    "legs": {"translation": [0, HIP, 0]},
    "legs/leg_l": {"rotation": [0, 0, 0]},
    "legs/leg_r": {"rotation": [0, 0, 0]},
    "body/hand_r": {"translation": [0.44, 0.34, 0.12]},
    "body/hand_l": {"translation": [-0.44, 0.34, 0.12]},
}

# Part meshes (each one material: the skin colour, or the visor's).
BODY = shapes.capsule(0.4, 1.12, center=(0, 0.54, 0), segments=18, squash=(1, 0.88))
VISOR = shapes.ellipsoid((0.27, 0.15, 0.13), center=(0, 0.78, 0.3), segments=14, rings=6)
BACKPACK = shapes.rounded_box((0.5, 0.56, 0.26), 0.09, center=(0, 0.5, -0.4))
HAND = shapes.ellipsoid((0.11, 0.11, 0.11), segments=10, rings=5)
LEG = shapes.capsule(0.14, 0.42, center=(0, -0.12, 0), segments=10)
CORPSE_BODY = shapes.capsule(0.4, 0.9, center=(0, 0.1, 0), segments=18, squash=(1, 0.88))
CORPSE_CUT = shapes.cylinder(0.36, 0.04, center=(0, 0.5, 0), segments=18)
CORPSE_POOL = shapes.cylinder(0.6, 0.02, center=(0.1, 0.01, 0.12), segments=14)
CORPSE_BONE = shapes.merge(shapes.capsule(0.06, 0.42, center=(0, 0.66, 0), segments=8),
                           shapes.ellipsoid((0.09, 0.07, 0.09), center=(-0.05, 0.86, 0)),
                           shapes.ellipsoid((0.09, 0.07, 0.09), center=(0.05, 0.86, 0)))
CORPSE_LEG = shapes.capsule(0.14, 0.42, center=(0, 0.1, 0.2), segments=10)

SKIN = [0.808, 0.141, 0.173, 1]  # the red of the catalogue's first skin
VISOR_COLOR = [0.55, 0.85, 0.95, 1]


def one(material, shape):
    return Mesh().add(material, *shape)


def parts():
    """Files of one mesh each, for templates that give every part its own renderer."""
    corpse = Mesh()
    corpse.add("Skin", *shapes.merge(CORPSE_BODY, CORPSE_LEG))
    corpse.add("Blood", *shapes.merge(CORPSE_CUT, CORPSE_POOL))
    corpse.add("Bone", *CORPSE_BONE)
    return {"CharBody": one("Skin", BODY), "CharVisor": one("Visor", VISOR),
            "CharBackpack": one("Skin", BACKPACK), "CharHand": one("Skin", HAND),
            "CharLeg": one("Skin", LEG), "CharCorpse": corpse}


def materials(model):
    model.material("Skin", SKIN)
    model.material("Visor", VISOR_COLOR)
    model.material("Blood", [0.6, 0.02, 0.05, 1])
    model.material("Bone", [0.93, 0.9, 0.82, 1])


def figure(clips):
    """The whole figure as one model with its clips."""
    m = Model()
    materials(m)
    nodes = {}
    nodes["body"] = m.node("body", pos=[0, HIP, 0], mesh=one("Skin", BODY))
    m.node("visor", nodes["body"], mesh=one("Visor", VISOR))
    m.node("backpack", nodes["body"], mesh=one("Skin", BACKPACK))
    nodes["body/hand_r"] = m.node("hand_r", nodes["body"], pos=REST["body/hand_r"]["translation"],
                                  mesh=one("Skin", HAND))
    m.node("grip", nodes["body/hand_r"])
    nodes["body/hand_l"] = m.node("hand_l", nodes["body"], pos=REST["body/hand_l"]["translation"],
                                  mesh=one("Skin", HAND))
    m.node("head", nodes["body"], pos=[0, 1.25, 0])
    nodes["legs"] = m.node("legs", pos=[0, HIP, 0])
    nodes["legs/leg_l"] = m.node("leg_l", nodes["legs"], pos=[-0.19, 0, 0], mesh=one("Skin", LEG))
    nodes["legs/leg_r"] = m.node("leg_r", nodes["legs"], pos=[0.19, 0, 0], mesh=one("Skin", LEG))
    for name, keys in clips.items():
        m.animation(name, [(nodes[path], prop, times, values)
                           for path, prop, times, values in keys])
    return m
