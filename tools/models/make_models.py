#!/usr/bin/env python3
"""Writes the game's models and the character animators under assets/models:

    models/Character.glb           the figure as one tree, with a clip per animator state
    models/parts/Char*.glb         the figure's parts, one mesh each (templates colour them)
    models/weapons/*.glb           one per weapon item, the grip at the origin along +Z
    models/Bullet{Light,Heavy}.glb, models/props/*.glb   bullets, station props, traps, loot
    models/Character.controller.json, Hand.controller.json, Bubble.controller.json
    models/poses/*.controller.json one-state animators that hold a pose (the showcase)
    models/rigs/{Imposter,Crewmate,Corpse}.prefab.json   the figure put together for templates
and tools/models/showcase.stage.json, a stage that shows every model.

    python3 tools/models/make_models.py [assets folder]
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "characters"))
from make_characters import Template, burst, comp, ref, write  # noqa: E402

import character  # noqa: E402
import clips  # noqa: E402
import props  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")
OUT = os.path.join(ASSETS, "models")
BULLETS = {"Bazooka": "Characters/Bullets/BulletHeavy", "Revolver": "Characters/Bullets/BulletLight",
           "Pistol": "Characters/Bullets/BulletLight"}
WEAPON_SCALE = 1.5  # weapons are drawn a little large, to read at phone size
VISOR_MATERIAL = "Characters/materials/Visor"
# The character animation states in the order of CharacterAnimationState.
STATE_ORDER = ["Idle", "Run", "Dance", "Fall", "IdleKnife", "IdleSad", "Walk", "Surprise",
               "Scare", "Attack"]


def skin_material(colour):
    return {"asset": "catalogue/materials/" + colour}


# --- animators ---------------------------------------------------------------------------

def model_clip(name):
    return {"asset": "models/Character", "clip": name}


def character_controller():
    """Every numbered state, the four attacks with their events, and the manhole jumps."""
    states = []
    for stem, count in clips.VARIANTS.items():
        for k in range(1, count + 1):
            name = "%s%02d" % (stem, k)
            states.append({"name": name, "loop": stem in clips.LOOPING, "clip": model_clip(name)})
    for trigger, (_, events) in clips.ATTACKS.items():
        states.append({"name": trigger.lower(), "clip": model_clip(trigger.lower()),
                       "events": [{"time": t, "value": v} for t, v in events]})
    states += [{"name": "jumpdown", "clip": model_clip("jumpdown")},
               {"name": "jumpup", "clip": model_clip("jumpup")}]
    transitions = [{"trigger": t, "to": t.lower()} for t in clips.ATTACKS]
    transitions += [{"from": t.lower(), "exitTime": 1, "to": "idleknife01", "duration": 0.1}
                    for t in clips.ATTACKS]
    transitions += [{"trigger": "Jump Down", "to": "jumpdown"},
                    {"trigger": "Jump Up", "to": "jumpup"},
                    {"from": "jumpup", "exitTime": 1, "to": "idleknife01", "duration": 0.1}]
    return {"defaultState": "idle01", "states": states, "transitions": transitions}


def rotation_clip(length, times, values):
    return {"length": length, "curves": [{"path": "", "property": "Rotation", "times": times,
                                          "values": values}]}


def hand_controller():
    states = []
    for name, (length, values, times) in clips.hand_states().items():
        states.append({"name": name, "loop": name == "rest",
                       "clip": rotation_clip(length, times, values)})
    transitions = [{"trigger": t, "to": t.lower()} for t in clips.ATTACKS]
    transitions += [{"from": t.lower(), "exitTime": 1, "to": "rest"} for t in clips.ATTACKS]
    return {"defaultState": "rest", "states": states, "transitions": transitions}


def bubble_controller():
    shake = [0, 0.05, 0.1, 0.15, 0.2]
    return {"defaultState": "still", "states": [
        {"name": "still", "loop": True, "clip": rotation_clip(1, [0], [[0, 0, 0]])},
        {"name": "tremble", "loop": True, "clip": rotation_clip(
            0.2, shake, [[0, 0, 0], [0, 0, 10], [0, 0, 0], [0, 0, -10], [0, 0, 0]])}],
        "transitions": [{"trigger": "Tremble", "to": "tremble"}]}


def pose_controller(state):
    """Plays one state over and over, one-shots too, so that a still catches it moving."""
    return {"states": [{"name": state, "loop": True, "clip": model_clip(state)}]}


# --- rigs: the figure as template objects, so every part has its own renderer -------------

def part(t, name, parent, mesh, materials, pos=None, **keys):
    return t.add(name, parent, pos=pos, components=[
        comp("MeshFilter", mesh={"asset": "models/parts/" + mesh}),
        comp("MeshRenderer", materials=[{"asset": m} if isinstance(m, str) else m
                                        for m in materials])], **keys)


def rig(armed, colour):
    t = Template()
    skin = skin_material(colour)
    living = t.add("living")
    rest = character.REST
    body = part(t, "body", living, "CharBody", [skin], rest["body"]["translation"])
    part(t, "visor", body, "CharVisor", [VISOR_MATERIAL])
    part(t, "backpack", body, "CharBackpack", [skin])
    hand = part(t, "hand_r", body, "CharHand", [skin], rest["body/hand_r"]["translation"])
    grip = t.add("grip", hand)
    part(t, "hand_l", body, "CharHand", [skin], rest["body/hand_l"]["translation"])
    t.add("head", body, pos=[0, 1.25, 0])
    legs = t.add("legs", living, pos=rest["legs"]["translation"])
    part(t, "leg_l", legs, "CharLeg", [skin], [-0.19, 0, 0])
    part(t, "leg_r", legs, "CharLeg", [skin], [0.19, 0, 0])
    t.objects[living - 1]["components"] = [
        comp("Animator", controller={"asset": "models/Character"}),
        comp("CharAnimController", anim=ref(living, "Animator"),
             characterAnims=[{"Name": "State " + s, "NumAnims": clips.VARIANTS[s.lower()]}
                             for s in STATE_ORDER]),
        comp("AnimationEventController")]
    if armed:
        t.objects[grip - 1]["components"] = [comp("Animator", controller={"asset": "models/Hand"})]
        for name in props.WEAPONS:
            slot = t.add(name, grip, active=name == "Default", scale=[WEAPON_SCALE] * 3)
            if name in BULLETS:  # the muzzle comes first among the slot's children
                muzzle = t.add("muzzle", slot, pos=props.MUZZLES[name])
                t.nest("bullet", muzzle, BULLETS[name], active=False)
                t.add("flash", muzzle, components=[burst(12, [1, 0.85, 0.4, 1], 0.25, 2, 0.15)])
                t.nest("model", slot, "models/weapons/" + name)
            else:  # a blade's slot has no children, so equipping it keeps the last muzzle
                order = props.weapon(name).materials_in_use()
                t.objects[slot - 1]["components"] = [
                    comp("MeshFilter", mesh={"asset": "models/weapons/" + name}),
                    comp("MeshRenderer", materials=[{"asset": "models/materials/" + m}
                                                    for m in order])]
    return t.data()


def corpse(colour):
    t = Template()
    part(t, "corpse", None, "CharCorpse", [skin_material(colour), "Characters/materials/Blood",
                                           "Characters/materials/Bone"])
    return t.data()


# --- the showcase stage -------------------------------------------------------------------

SKINS = ["Red", "Green", "Yellow", "Blue", "Cyan", "Orange", "Black", "Pink"]
UPRIGHT = [-90, 0, 0]  # stood up, facing up the screen
FACING = [90, 0, 180]  # stood up and turned to face the camera


def recolour(colour):
    """Overrides that dress a crewmate rig in another skin colour."""
    mats = {"MeshRenderer": {"materials": [skin_material(colour)]}}
    return {path: mats for path in ("body", "body/backpack", "body/hand_r", "body/hand_l",
                                    "legs/leg_l", "legs/leg_r")}


def showcase():
    t = Template()
    root = t.add("Showcase")
    floor = t.add("Floor", root, pos=[0, -3.0, 0.1], scale=[11, 16.6, 0.2], tag="Ground",
                  layer="Ground", components=[
                      comp("BoxCollider"), comp("MeshFilter", mesh={"asset": "meshes/Cube"}),
                      comp("MeshRenderer", materials=[{"asset": "materials/Floor"}],
                           castShadows=False)])

    def show(name, prefab, x, y, z=0.0, euler=FACING, scale=None, **over):
        keys = {"transform": {"position": [x, y, z], "euler": euler}}
        if scale:
            keys["transform"]["scale"] = scale if isinstance(scale, list) else [scale] * 3
        if over:
            keys["overrides"] = over
        return t.nest(name, root, prefab, **keys)

    states = ["idle01", "walk01", "run01", "dance01", "surprise01", "scare01", "idlesad01",
              "fall01"]
    for i, (colour, state) in enumerate(zip(SKINS, states)):
        show(colour, "models/rigs/Crewmate", -4.2 + 1.2 * i, 4.7, children=recolour(colour),
             Animator={"controller": {"asset": "models/poses/" + state}})
    for i, (weapon, state) in enumerate([("Default", "slash"), ("Axe", "chop"),
                                         ("Pistol", "shootlight"), ("Bazooka", "shootheavy"),
                                         ("Sword", "idleknife01"), ("Hammer", "attack01"),
                                         (None, "death01")]):
        children = {"body/hand_r/grip/Default": {"active": weapon == "Default"}}
        if weapon and weapon != "Default":
            children["body/hand_r/grip/" + weapon] = {"active": True}
        show("Imposter_" + state, "models/rigs/Imposter", -4.2 + 1.4 * i, 3.0,
             children=children, Animator={"controller": {"asset": "models/poses/" + state}})
    show("Corpse", "models/rigs/Corpse", 4.4, 3.0)
    for i, name in enumerate(props.WEAPONS):
        show(name, "models/weapons/" + name, -4.7 + 0.85 * i, 1.3, scale=1.5)
    show("BulletLight", "models/BulletLight", 3.8, 1.4, scale=2)
    show("BulletHeavy", "models/BulletHeavy", 4.6, 1.4, scale=1.4)
    off, on = {"on": {"active": False}}, {"off": {"active": False}}
    shut, opened = {"open": {"active": False}}, {"closed": {"active": False}}
    show("Console", "models/props/Console", -3.8, -5.0, children=on)
    show("Reactor", "models/props/Reactor", 3.9, -5.2, children=on)
    show("SyncScreens", "models/props/SyncScreens", 3.0, -10.3, children=on)
    show("ControlBoard", "models/props/ControlBoard", -0.6, -8.6, children=on)
    show("SawTrack", "models/props/SawTrack", -3.4, -0.8, euler=UPRIGHT, scale=[2.4, 1, 1])
    show("SawBlade", "models/props/SawBlade", -3.0, -0.8, z=-0.3, euler=UPRIGHT)
    for y, state in ((-0.2, on), (-1.4, off)):  # emitters facing each other, lit and dark
        show("LaserPost", "models/props/LaserPost", -1.2, y, euler=UPRIGHT, children=state)
        show("LaserPost", "models/props/LaserPost", 1.6, y, children=state)
    for x, state in ((2.8, on), (4.1, off)):
        show("CameraPost", "models/props/CameraPost", x, -0.2)
        show("CameraHead", "models/props/CameraHead", x, -0.5, z=-1.6, children=state)
    for x, colour in ((2.8, "Red"), (4.1, "Green")):
        show("SwitchPlate", "models/props/SwitchPlate", x, -1.6)
        show("SwitchButton", "models/props/SwitchButton", x, -1.6, z=-0.06, children={
            "button": {"MeshRenderer": {"materials": [skin_material(colour)]}}})
    show("LootBox", "models/props/LootBox", -1.2, -3.0, children=shut)
    show("LootBox", "models/props/LootBox", 0.3, -3.0, children=opened)
    show("ManholeRim", "models/props/ManholeRim", 1.8, -3.0)
    show("ManholeLid", "models/props/ManholeLid", 1.8, -3.0, z=-0.04)
    show("ManholeRim", "models/props/ManholeRim", 3.6, -3.0)
    show("ManholeLid", "models/props/ManholeLid", 4.3, -2.3, z=-0.04)
    show("Coin", "models/props/Coin", -4.2, -3.0, scale=1.6)
    show("Key", "models/props/Key", -2.7, -3.0, scale=1.6)
    scenery = [("Crate", -2.3, -5.0), ("Table", -0.6, -5.0), ("Plant", 0.9, -5.0),
               ("Locker", 2.2, -5.0), ("Bin", -4.4, -6.7), ("Pipe", -2.6, -6.7),
               ("Door", 0, -6.9), ("Wall", 3.1, -6.9), ("Bed", -4.0, -9.0),
               ("Cassette", -2.4, -8.6),
               ("ElectricBox", 1.0, -8.6), ("Resources", 2.3, -8.6),
               ("SteeringChair", 3.6, -8.6),
               ("SpeechBubble", -1.6, -10.3)]
    for name, x, y in scenery:
        show(name, "models/props/" + name, x, y)
    show("Floor", "models/props/Floor", 0.4, -10.3, z=-0.12)  # raised off the stage's floor
    t.objects[root - 1]["components"] = [  # no imposter: the camera frames the whole floor
        comp("NavMeshSurface"),
        comp("SingleStageController", Imposters=[], NavMesh=ref(root, "NavMeshSurface"),
             FloorRenderers=[ref(floor, "MeshRenderer")])]
    return t.data()


def main():
    for sub in ("parts", "weapons", "props", "poses", "rigs", "materials"):
        os.makedirs(os.path.join(OUT, sub), exist_ok=True)
    states = clips.states()
    character.figure(states).write(os.path.join(OUT, "Character.glb"))
    for name, mesh in character.parts().items():
        m = props.Model()
        character.materials(m)
        m.node(name, mesh=mesh)
        m.write(os.path.join(OUT, "parts", name + ".glb"))
    colours = set()
    for name in props.WEAPONS:
        model = props.weapon(name)
        model.write(os.path.join(OUT, "weapons", name + ".glb"))
        if name not in BULLETS:
            colours.update(model.materials_in_use())
    for colour in sorted(colours):  # what blade slots draw their flattened meshes with
        write(os.path.join(OUT, "materials", colour + ".material.json"),
              {"shader": "Lit", "colors": {"_Color": props.PALETTE[colour]}})
    props.bullet(False).write(os.path.join(OUT, "BulletLight.glb"))
    props.bullet(True).write(os.path.join(OUT, "BulletHeavy.glb"))
    for name, build in props.PROPS.items():
        build().write(os.path.join(OUT, "props", name + ".glb"))
    write(os.path.join(OUT, "Character.controller.json"), character_controller())
    write(os.path.join(OUT, "Hand.controller.json"), hand_controller())
    write(os.path.join(OUT, "Bubble.controller.json"), bubble_controller())
    for state in states:
        write(os.path.join(OUT, "poses", state + ".controller.json"), pose_controller(state))
    write(os.path.join(OUT, "rigs", "Imposter.prefab.json"), rig(True, "Red"))
    write(os.path.join(OUT, "rigs", "Crewmate.prefab.json"), rig(False, "Cyan"))
    write(os.path.join(OUT, "rigs", "Corpse.prefab.json"), corpse("Cyan"))
    write(os.path.join(HERE, "showcase.stage.json"), showcase())


if __name__ == "__main__":
    main()
