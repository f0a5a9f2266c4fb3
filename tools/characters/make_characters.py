#!/usr/bin/env python3
"""Writes the character assets under assets/Characters: the animator controllers every
character shares, the imposter template and the bullet templates.

A character's living model is a nested figure rig (assets/models/rigs, from
tools/models/make_models.py) under its "body" child, +Y up and +Z forward; the template
reaches its parts by path. The imposter's rig holds the weapon slots in its hand by weapon
item ID; a shooting weapon's first child is its muzzle, whose first child is the bullet
template and second the muzzle flash.

    python3 tools/characters/make_characters.py [assets folder]
"""
import json
import os
import sys

# The attack triggers, their clip lengths and events are the figure's clips' (tools/models).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))
from clips import ATTACKS  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "assets")
OUT = os.path.join(ASSETS, "Characters")

# Layers (assets/settings/physics.json) and the masks the imposter casts with.
GROUND, OBSTACLE, TAPBOX = 8, 9, 15
RAY_MASK = (1 << GROUND) | (1 << OBSTACLE) | (1 << TAPBOX)  # the attack ray, joystick taps
TAP_MASK = (1 << GROUND) | (1 << TAPBOX)                     # tap-mode taps

VARIANTS = {"idle": 3, "run": 2, "dance": 1, "fall": 1, "idleknife": 1, "idlesad": 1,
            "walk": 1, "surprise": 1, "scare": 1, "attack": 1}



def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def curve(path, prop, times, values):
    return {"path": path, "property": prop, "times": times, "values": values}


def bob(height, period):
    return curve("torso", "Position", [0, period / 2, period],
                 [[0, 0.6, 0], [0, 0.6 + height, 0], [0, 0.6, 0]])


def lean(path, degrees, period):
    return curve(path, "Rotation", [0, period / 2, period],
                 [[0, 0, -degrees], [0, 0, degrees], [0, 0, -degrees]])


def pose(path, euler):
    return curve(path, "Rotation", [0], [euler])


def character_states():
    """The living model's states: torso and hand poses, each variant a little different."""
    clips = {
        "idle": lambda k: [bob(0.03 * k, 1.2 + 0.2 * k), pose("torso", [0, 0, 0])],
        "run": lambda k: [bob(0.08, 0.35), lean("torso", 8 + 4 * k, 0.35),
                          pose("torso/hand", [-20, 0, 0])],
        "dance": lambda k: [bob(0.15, 0.5), lean("torso", 20, 1.0)],
        "fall": lambda k: [curve("torso", "Rotation", [0, 0.4], [[0, 0, 0], [80, 0, 0]])],
        "idleknife": lambda k: [bob(0.04, 1.2), pose("torso/hand", [-60, 0, 0])],
        "idlesad": lambda k: [pose("torso", [20, 0, 0]), pose("torso/hand", [30, 0, 0])],
        "walk": lambda k: [bob(0.05, 0.6), lean("torso", 5, 0.6)],
        "surprise": lambda k: [curve("torso", "Scale", [0, 0.15, 0.4],
                                     [[1, 1, 1], [1.1, 1.2, 1.1], [1, 1, 1]])],
        "scare": lambda k: [lean("torso", 12, 0.15), bob(0.05, 0.15)],
        "attack": lambda k: [pose("torso/hand", [-90, 0, 0])],
    }
    looping = {"idle", "run", "dance", "idleknife", "idlesad", "walk", "scare"}
    states = []
    for stem, count in VARIANTS.items():
        for k in range(1, count + 1):
            states.append({"name": "%s%02d" % (stem, k), "loop": stem in looping,
                           "clip": {"curves": clips[stem](k)}})
    for trigger, (length, events) in ATTACKS.items():
        swing = [0, length * 0.4, length * 0.8]
        states.append({
            "name": trigger.lower(),
            "clip": {"length": length, "curves": [
                curve("torso", "Rotation", swing, [[0, 0, 0], [0, -25, 0], [0, 0, 0]]),
                curve("torso/hand", "Rotation", swing, [[-60, 0, 0], [-100, 40, 0], [-60, 0, 0]])]},
            "events": [{"time": t, "value": v} for t, v in events]})
    states.append({"name": "jumpdown", "clip": {"curves": [curve(
        "torso", "Position", [0, 0.1, 0.2], [[0, 0.6, 0], [0, 1.0, 0], [0, -0.8, 0]])]}})
    states.append({"name": "jumpup", "clip": {"curves": [curve(
        "torso", "Position", [0, 0.15, 0.3], [[0, -0.8, 0], [0, 1.0, 0], [0, 0.6, 0]])]}})
    transitions = [{"trigger": t, "to": t.lower()} for t in ATTACKS]
    transitions += [{"from": t.lower(), "exitTime": 1, "to": "idleknife01", "duration": 0.1}
                    for t in ATTACKS]
    transitions += [{"trigger": "Jump Down", "to": "jumpdown"},
                    {"trigger": "Jump Up", "to": "jumpup"},
                    {"from": "jumpup", "exitTime": 1, "to": "idleknife01", "duration": 0.1}]
    return {"defaultState": "idle01", "states": states, "transitions": transitions}


def hand_states():
    """The weapon in the hand: it rests, and swings or recoils on the attack triggers."""
    states = [{"name": "rest", "loop": True,
               "clip": {"curves": [pose("", [0, 0, 0])]}}]
    for trigger, (length, _) in ATTACKS.items():
        shooting = trigger.startswith("Shoot")
        swing = [[0, 0, 0], [-30, 0, 0], [0, 0, 0]] if shooting else \
            [[0, 0, 0], [0, 0, -120], [0, 0, 0]]
        states.append({"name": trigger.lower(), "clip": {"length": length, "curves": [
            curve("", "Rotation", [0, length * 0.3, length * 0.8], swing)]}})
    transitions = [{"trigger": t, "to": t.lower()} for t in ATTACKS]
    transitions += [{"from": t.lower(), "exitTime": 1, "to": "rest"} for t in ATTACKS]
    return {"defaultState": "rest", "states": states, "transitions": transitions}


def bubble_states():
    return {"defaultState": "still", "states": [
        {"name": "still", "loop": True, "clip": {"curves": [pose("", [0, 0, 0])]}},
        {"name": "tremble", "loop": True, "clip": {"curves": [curve(
            "", "Rotation", [0, 0.05, 0.1, 0.15, 0.2],
            [[0, 0, 0], [0, 0, 8], [0, 0, 0], [0, 0, -8], [0, 0, 0]])]}}],
        "transitions": [{"trigger": "Tremble", "to": "tremble"}]}


class Template:
    """Objects of one template file, with ids handed out in order."""

    def __init__(self):
        self.objects = []

    def add(self, name, parent=None, pos=None, euler=None, scale=None, components=(), **keys):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name}
        if parent:
            o["parent"] = parent
        o.update(keys)
        t = {}
        if pos:
            t["position"] = pos
        if euler:
            t["euler"] = euler
        if scale:
            t["scale"] = scale
        if t:
            o["transform"] = t
        if components:
            o["components"] = list(components)
        self.objects.append(o)
        return oid

    def nest(self, name, parent, prefab, **keys):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name, "parent": parent, "prefab": prefab}
        o.update(keys)
        self.objects.append(o)
        return oid

    def data(self):
        return {"objects": self.objects}


def clip(name):
    """A sound of assets/Sounds (tools/audio_synth writes them)."""
    return {"asset": "Sounds/" + name}


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def shape(mesh, material, shadows=True):
    return [comp("MeshFilter", mesh={"asset": "meshes/" + mesh}),
            comp("MeshRenderer", materials=[{"asset": material}], castShadows=shadows)]


def ref(oid, component=None):
    return {"ref": oid, "component": component} if component else {"ref": oid}


def burst(count, color, size, speed, lifetime, gravity=0.0, loop=False, rate=0):
    return comp("ParticleSystem",
                materials=[{"asset": "Characters/materials/Particle"}],
                main={"duration": 1, "loop": loop, "startLifetime": lifetime,
                      "startSpeed": speed, "startSize": size, "startColor": color,
                      "gravityModifier": gravity, "playOnAwake": loop, "maxParticles": 200,
                      "simulationSpace": "World"},
                emission={"rateOverTime": rate,
                          "bursts": [] if loop else [{"time": 0, "count": count}]},
                shape={"shapeType": "Sphere", "radius": 0.2})


MATERIALS = {"Visor": [0.55, 0.85, 0.95, 1], "Blood": [0.6, 0.02, 0.05, 1],
             "Bone": [0.93, 0.9, 0.82, 1], "Bullet": [1, 0.8, 0.25, 1]}

# The figure's coloured parts under the rig's root, which SkinController paints with the skin.
SKIN_PARTS = ["body", "body/backpack", "body/hand_r", "body/hand_l", "legs/leg_l", "legs/leg_r"]
# The rig's weapon slots under its grip, by weapon item ID (the catalogue's weapon IDs).
WEAPONS = ["Default", "Axe", "Sword", "Screwdriver", "Blade", "Saw", "Hammer", "Bazooka",
           "Revolver", "Pistol"]
GRIP = "body/hand_r/grip"
CANVAS_HEIGHT = 1.9  # the speech bubble and task bar, clear of the figure's head (1.6)


def path_ref(oid, path, component=None):
    r = {"ref": oid, "path": path}
    if component:
        r["component"] = component
    return r


def skin_controller(living, corpse_body, skin, origin):
    return comp("SkinController",
                meshRendererMains=[path_ref(living, p, "MeshRenderer") for p in SKIN_PARTS],
                meshRendererCorpses=[ref(corpse_body, "MeshRenderer")],
                skin=skin, originName=origin,
                bloodMaterial={"asset": "Characters/materials/Blood"},
                boneMaterial={"asset": "Characters/materials/Bone"})


def corpse_rig(t, corpse, skin):
    """The corpse model, in the template's skin colour until SkinController repaints it."""
    return t.nest("corpse_body", corpse, "models/rigs/Corpse", overrides={"MeshRenderer": {
        "materials": [{"asset": "catalogue/materials/" + skin},
                      {"asset": "Characters/materials/Blood"},
                      {"asset": "Characters/materials/Bone"}]}})


def speech_bubble(t, canvas, scale):
    """The bubble over the head: trembles about its middle, the balloon model centred on it."""
    dialogue = t.add("dialogue", canvas, active=False, components=[
        comp("Animator", controller={"asset": "models/Bubble"})])
    t.nest("balloon", dialogue, "models/props/SpeechBubble",
           transform={"position": [0, -0.45 * scale, 0], "scale": [scale] * 3})
    return dialogue


def imposter():
    t = Template()
    root = t.add("Imposter", tag="Imposter", layer="Ground")
    body = t.add("body", root)
    # The marker under the idle imposter lies on the ground: turned flat in the upright frame.
    arrow = t.add("pointerArrow", root, pos=[0, 0.02, 0], euler=[90, 0, 0], components=[
        comp("SpriteRenderer", sprite={"asset": "UI/Sprites/button_round"},
             color=[1, 1, 1, 1])])
    # The rig's root holds the figure's animator, its CharAnimController and the
    # AnimationEventController; its grip holds the hand's animator and the weapon slots.
    living = t.nest("living", body, "models/rigs/Imposter")
    vision = t.add("vision", body, pos=[0, 0.6, 0.25])
    reach = t.add("FieldOfView", body, pos=[0, 0.05, 0], components=[
        comp("MeshFilter"),
        comp("MeshRenderer", materials=[{"asset": "Characters/materials/ImposterCone"}],
             castShadows=False, receiveShadows=False),
        comp("FieldOfView", viewRadius=2, safeRange=0, viewAngle=50,
             targetMask={"value": 1 << GROUND}, obstacleMask={"value": 1 << OBSTACLE},
             meshResolution=0.4, edgeResolveIterations=4, edgeDstThreshold=0.5,
             maskCutawayDst=0.1, calmColor=[1, 0.3, 0.3, 0.25], alertColor=[1, 0.3, 0.3, 0.25])])
    t.objects[reach - 1]["components"][2]["fields"]["viewMeshFilter"] = ref(reach, "MeshFilter")
    hit_point = t.add("hitPoint", body, pos=[0, 0.7, 0])
    corpse = t.add("corpse", body, active=False)
    corpse_body = corpse_rig(t, corpse, "Red")
    blood = t.add("blood", body, pos=[0, 0.5, 0], components=[burst(40, [0.7, 0.02, 0.05, 1], 0.2, 3, 0.6, 1)])
    dust = t.add("stepDust", body, active=False,
                 components=[burst(0, [0.85, 0.85, 0.85, 0.6], 0.25, 0.3, 0.5, 0, True, 12)])
    # Turned to the camera, so the flat balloon faces the player.
    canvas = t.add("canvas", body, pos=[0, CANVAS_HEIGHT, 0], components=[comp("LookingAtCamera")])
    dialogue = speech_bubble(t, canvas, 0.6)
    t.objects[root - 1]["components"] = [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", isTrigger=True, radius=0.4, height=1.6, direction=1, center=[0, 0.8, 0]),
        # The stick steers it straight: a dodging agent would swing it round a crewmate in its
        # way, its blow looking past.
        comp("NavMeshAgent", speed=5, acceleration=40, angularSpeed=720, stoppingDistance=0.1,
             radius=0.4, obstacleAvoidance=False),
        skin_controller(living, corpse_body, "Red", "Imposter"),
        comp("WeaponController", weapons=[path_ref(living, GRIP + "/" + w) for w in WEAPONS],
             Range=1.5),
        comp("Imposter",
             hitBox=ref(root, "CapsuleCollider"), rigid=ref(root, "Rigidbody"),
             animEventControllers=[ref(living, "AnimationEventController")],
             HitPoint=ref(hit_point), body=ref(body), eStepDust=ref(dust, "ParticleSystem"),
             charAnim=ref(living, "CharAnimController"), agent=ref(root, "NavMeshAgent"),
             anim=ref(living, "CharAnimController"), corpse=ref(corpse),
             eBlood=ref(blood, "ParticleSystem"), canvas=ref(canvas), dialogue=ref(dialogue),
             dialogueAnim=ref(dialogue, "Animator"), handAnim=path_ref(living, GRIP, "Animator"),
             Type="Imposter",
             weaponController=ref(root, "WeaponController"),
             skinController=ref(root, "SkinController"),
             weapon=path_ref(living, GRIP), rayMask={"value": RAY_MASK},
             tapMask={"value": TAP_MASK},
             vision=ref(vision), fov=ref(reach, "FieldOfView"),
             pointerArrow=ref(arrow, "SpriteRenderer"), sfxDeath=clip("Death"),
             sfxBlow=clip("Blow"), sfxStep=clip("Step"), stepLength=1.2),
    ]
    return t.data()


def bullet(heavy):
    """A bullet at scale 1 (its launch grows it from 0 to 1); its looks sit on a child."""
    t = Template()
    root = t.add("BulletHeavy" if heavy else "BulletLight", layer="Bullet")
    mesh = t.add("mesh", root, scale=[0.3, 0.3, 0.3] if heavy else [0.14, 0.14, 0.14],
                 components=shape("Sphere", "Characters/materials/Bullet", False))
    fields = dict(rigid=ref(root, "Rigidbody"), col=ref(root, "SphereCollider"),
                  meshRenderer=ref(mesh, "MeshRenderer"), trail=ref(root, "TrailRenderer"),
                  shootingAngle=60 if heavy else 1, velocity=4.1 if heavy else 16,
                  selfDestroyTime=5, IsHeavy=heavy)
    if heavy:
        explosion = t.add("explosion", root, components=[
            comp("SphereCollider", isTrigger=True, radius=1.8, enabled=False)])
        fire = t.add("fire", root, components=[burst(60, [1, 0.5, 0.1, 1], 0.6, 4, 0.5)])
        fields.update(explosionCol=ref(explosion, "SphereCollider"), explosionDuration=0.6,
                      explosionSfx=clip("Explosion"), eHit=ref(fire, "ParticleSystem"))
    t.objects[root - 1]["components"] = [
        comp("Rigidbody", isKinematic=False, useGravity=heavy),
        comp("SphereCollider", isTrigger=True, radius=0.15 if heavy else 0.08),
        comp("TrailRenderer", time=0.15, minVertexDistance=0.05, startWidth=0.12, endWidth=0,
             startColor=[1, 0.85, 0.4, 0.9], endColor=[1, 0.5, 0.1, 0]),
        comp("Bullet", **fields)]
    return t.data()


def main():
    for name, color in MATERIALS.items():
        write(os.path.join(OUT, "materials", name + ".material.json"),
              {"shader": "Lit", "colors": {"_Color": color}})
    write(os.path.join(OUT, "materials", "ImposterCone.material.json"),
          {"shader": "Transparent", "colors": {"_Color": [1, 1, 1, 1]}})
    write(os.path.join(OUT, "materials", "Particle.material.json"),
          {"shader": "Transparent", "colors": {"_Color": [1, 1, 1, 1]}})
    write(os.path.join(OUT, "Character.controller.json"), character_states())
    write(os.path.join(OUT, "Hand.controller.json"), hand_states())
    write(os.path.join(OUT, "Bubble.controller.json"), bubble_states())
    write(os.path.join(OUT, "Imposter.prefab.json"), imposter())
    write(os.path.join(OUT, "Bullets", "BulletLight.prefab.json"), bullet(False))
    write(os.path.join(OUT, "Bullets", "BulletHeavy.prefab.json"), bullet(True))


if __name__ == "__main__":
    main()
