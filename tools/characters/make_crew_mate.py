#!/usr/bin/env python3
"""Writes the crewmate template, assets/Characters/CrewMate.prefab.json, and its cone's
material. It wears the model parts and animator controllers that make_characters.py writes
for every character.

The hit box, tap box and cone hang under "body", whose world pose is the same whether the
route walker turns the crewmate (body laid upright) or its agent does (body straight): the
cone then looks along the facing and its local up points at the camera.

    python3 tools/characters/make_crew_mate.py [assets folder]
"""
import os

from make_characters import (CANVAS_HEIGHT, GROUND, OBSTACLE, OUT, Template, burst, clip, comp,
                             corpse_rig, ref, skin_controller, speech_bubble, write)

DEFAULT = 0  # where a dead crewmate's hit box goes: corpses stay in sight
BUBBLE_SCALE = 0.7


def crew_mate():
    t = Template()
    root = t.add("CrewMate", tag="CrewMate", layer="Ground")
    body = t.add("body", root, euler=[-90, 0, 0], tag="CrewMate", layer="Ground")
    living = t.nest("living", body, "models/rigs/Crewmate")
    hit_point = t.add("hitPoint", body, pos=[0, 0.7, 0])
    t.add("tapBox", body, tag="CrewMateTapBox", layer="TapBox", components=[
        comp("SphereCollider", isTrigger=True, radius=0.8, center=[0, 0.6, 0])])
    corpse = t.add("corpse", body, active=False)
    corpse_body = corpse_rig(t, corpse, "Cyan")
    blood = t.add("blood", body, pos=[0, 0.5, 0],
                  components=[burst(40, [0.7, 0.02, 0.05, 1], 0.2, 3, 0.6, 1)])
    dust = t.add("stepDust", body, active=False,
                 components=[burst(0, [0.85, 0.85, 0.85, 0.6], 0.25, 0.3, 0.5, 0, True, 12)])
    # Near the floor, so the fan lies on it and its rays meet every wall and crate.
    cone = t.add("FieldOfView", body, pos=[0, 0.05, 0], components=[
        comp("MeshFilter"),
        comp("MeshRenderer", materials=[{"asset": "Characters/materials/Cone"}],
             castShadows=False, receiveShadows=False)])
    sound = t.add("deathSound", body, layer="Sensor", components=[
        comp("SphereCollider", isTrigger=True, radius=0, enabled=False)])
    canvas = t.add("canvas", body, pos=[0, CANVAS_HEIGHT, 0], components=[comp("LookingAtCamera")])
    dialogue = speech_bubble(t, canvas, BUBBLE_SCALE)
    # The bubble's icon: a world-space canvas just in front of the balloon.
    icon = t.add("icon", dialogue, pos=[0, 0, 0.3 * BUBBLE_SCALE], components=[
        comp("RectTransform", sizeDelta=[0.45, 0.45]),
        comp("Canvas", renderMode="WorldSpace"),
        comp("Image", color=[1, 0.3, 0.37, 1], raycastTarget=False, preserveAspect=True)])
    # The bar is a small world-space canvas. The character's canvas turns to the camera, which
    # leaves its local X pointing to screen left, so the fill grows from its right end.
    bar = t.add("taskProgressBar", canvas, active=False, components=[
        comp("RectTransform", sizeDelta=[1.4, 0.24]),
        comp("Canvas", renderMode="WorldSpace")])
    t.add("back", bar, components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("Image", color=[0.1, 0.12, 0.2, 0.9], raycastTarget=False,
             sprite={"asset": "UI/Sprites/bar"})])
    fill = t.add("fill", bar, components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-0.08, -0.08]),
        comp("Image", color=[0.25, 0.8, 0.45, 1], raycastTarget=False,
             sprite={"asset": "UI/Sprites/bar"}, type="Filled", fillMethod="Horizontal",
             fillOrigin=1, fillAmount=0)])
    t.objects[cone - 1]["components"].append(comp(
        "FieldOfView", viewRadius=5, safeRange=1, viewAngle=80,
        targetMask={"value": (1 << GROUND) | (1 << DEFAULT)}, obstacleMask={"value": 1 << OBSTACLE},
        meshResolution=0.4, edgeResolveIterations=4, edgeDstThreshold=0.5, maskCutawayDst=0.1,
        viewMeshFilter=ref(cone, "MeshFilter"),
        calmColor=[1, 0.95, 0.6, 0.3], alertColor=[1, 0.2, 0.15, 0.5]))
    t.objects[body - 1]["components"] = [
        comp("CapsuleCollider", isTrigger=True, radius=0.4, height=1.6, direction=1,
             center=[0, 0.8, 0])]
    t.objects[root - 1]["components"] = [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavMeshAgent", enabled=False, speed=4, acceleration=30, angularSpeed=540,
             stoppingDistance=0.2, radius=0.4),
        skin_controller(living, corpse_body, "Cyan", "CrewMate"),
        comp("CrewMate",
             hitBox=ref(body, "CapsuleCollider"), rigid=ref(root, "Rigidbody"),
             loopType="Reverse", moveType="Walk",
             HitPoint=ref(hit_point), body=ref(body), eStepDust=ref(dust, "ParticleSystem"),
             agent=ref(root, "NavMeshAgent"), anim=ref(living, "CharAnimController"),
             corpse=ref(corpse), eBlood=ref(blood, "ParticleSystem"), canvas=ref(canvas),
             dialogue=ref(dialogue), dialogueIcon=ref(icon, "Image"),
             dialogueAnim=ref(dialogue, "Animator"), freakSprite={"asset": "UI/Sprites/siren"}, Type="CrewMate",
             moveSpeed=2.5, coinDrop=5, taskDurations=[3], taskProgressBar=ref(bar), taskProgressFill=ref(fill, "Image"),
             fov=ref(cone, "FieldOfView"), skinController=ref(root, "SkinController"),
             indicatorSprites=[{"asset": "catalogue/avatars/Skin" + colour} for colour in SKINS],
             indicatorTemplate={"asset": "UI/OffScreenIndicator", "component": "OffScreenIndicator"},
             deathSoundSphere=ref(sound, "SphereCollider"), sfxDeath=clip("Death")),
    ]
    return t.data()


# Skin colours in the order of their values: the indicator icon of each.
SKINS = ["Red", "Green", "Yellow", "Blue", "Cyan", "Orange", "Black", "Pink"]


def main():
    write(os.path.join(OUT, "materials", "Cone.material.json"),
          {"shader": "Transparent", "colors": {"_Color": [1, 0.95, 0.6, 0.3]}})
    write(os.path.join(OUT, "CrewMate.prefab.json"), crew_mate())


if __name__ == "__main__":
    main()
