#!/usr/bin/env python3
"""Writes the shipped levels that show the stage objects (assets/StageLevel/Level_5..8): traps
and a switch, manholes, loot boxes with coins and a key, and furniture of every kind. Each has
the walls of a 12 x 18 room, the imposter at the north end and crewmates to hunt, and is
dressed as a station by tools/levels/dress.py."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))
import dress  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "StageLevel")


def cube(id_, name, pos, scale, material, layer, tag=None):
    o = {"id": id_, "name": name, "layer": layer, "parent": 1,
         "transform": {"position": pos, "scale": scale},
         "components": [{"type": "BoxCollider"},
                        {"type": "MeshFilter", "fields": {"mesh": {"asset": "meshes/Cube"}}},
                        {"type": "MeshRenderer", "fields": {"materials": [{"asset": "materials/" + material}]}}]}
    if tag:
        o["tag"] = tag
    return o


class Level:
    def __init__(self, number):
        self.number = number
        self.objects = []
        self.lists = {"Obstacles": [], "CrewMates": [], "Loots": [], "Traps": [], "TrapSwitches": []}
        self.next_id = 10
        floor = cube(2, "Floor", [0, 0, 0.1], [12, 18, 0.2], "Floor", "Ground", "Ground")
        floor["components"][2]["fields"]["castShadows"] = False
        self.objects.append(floor)
        for id_, name, pos, scale in ((3, "WallNorth", [0, 9.2, -0.8], [12.8, 0.4, 1.6]),
                                      (4, "WallSouth", [0, -9.2, -0.8], [12.8, 0.4, 1.6]),
                                      (5, "WallWest", [-6.2, 0, -0.8], [0.4, 18, 1.6]),
                                      (6, "WallEast", [6.2, 0, -0.8], [0.4, 18, 1.6])):
            self.objects.append(cube(id_, name, pos, scale, "Wall", "Obstacle"))
            self.lists["Obstacles"].append({"ref": id_})
        self.objects.append({"id": 7, "name": "Imposter", "parent": 1, "prefab": "Characters/Imposter",
                             "overrides": {"transform": {"position": [0, 7, 0]}}})

    def id(self):
        self.next_id += 1
        return self.next_id

    def wall(self, name, pos, scale):
        i = self.id()
        self.objects.append(cube(i, name, pos, scale, "Wall", "Obstacle"))
        self.lists["Obstacles"].append({"ref": i})
        return i

    def place(self, prefab, name, pos, kind=None, euler=(0, 0, 0), **fields):
        i = self.id()
        overrides = {"transform": {"position": list(pos), "euler": list(euler)}}
        if kind and fields:
            overrides[kind] = fields
        self.objects.append({"id": i, "name": name, "parent": 1, "prefab": prefab, "overrides": overrides})
        return i

    def crew_route(self, name, points):
        route = self.id()
        self.objects.append({"id": route, "name": "Route_" + name, "parent": 1, "layer": "PathPoint",
                             "components": [{"type": "PathMakerController", "fields": {
                                 "WayPoints": [[x, y, -0.1] for x, y in points]}}]})
        i = self.place("Characters/CrewMate", name, (points[0][0], points[0][1], 0), "CrewMate",
                       pathMakerController={"ref": route, "component": "PathMakerController"})
        self.lists["CrewMates"].append({"ref": i})

    def crew_tasks(self, name, start, tasks, durations):
        refs = []
        for k, (x, y) in enumerate(tasks):
            t = self.id()
            self.objects.append({"id": t, "name": "Task_%s_%d" % (name, k + 1), "parent": 1,
                                 "transform": {"position": [x, y, 0]}})
            refs.append({"ref": t})
        i = self.place("Characters/CrewMate", name, (start[0], start[1], 0), "CrewMate",
                       euler=(0, 0, 180), taskPoints=refs, taskDurations=durations)
        self.lists["CrewMates"].append({"ref": i})

    def write(self):
        fields = {"Imposters": [{"ref": 7}], "NavMesh": {"ref": 1, "component": "NavMeshSurface"},
                  "FloorRenderers": [{"ref": 2, "component": "MeshRenderer"}]}
        fields.update({k: v for k, v in self.lists.items() if v})
        root = {"id": 1, "name": "Level_%d" % self.number,
                "components": [{"type": "NavMeshSurface"}, {"type": "SingleStageController", "fields": fields}]}
        doc = dress.dress({"objects": [root] + self.objects})
        dress.write(doc, os.path.join(ROOT, "Level_%d.prefab.json" % self.number))


def traps():
    level = Level(5)
    level.lists["Traps"].append({"ref": level.place("StageObjects/Saw", "Saw", (0, 3, 0))})
    level.lists["Traps"].append({"ref": level.place("StageObjects/Laser", "Laser", (-2.6, -2, 0), "LaserTrap",
                                                    SwitchIndex=1)})
    level.lists["Traps"].append({"ref": level.place("StageObjects/Saw", "SawCycling", (2.5, -6, 0), "Saw",
                                                    activeTime=3, cooldown=1.5, moveSpeed=2)})
    level.lists["Traps"].append({"ref": level.place("StageObjects/Camera", "Camera", (4.5, 2, 0), "WatchCamera",
                                                    SwitchIndex=1)})
    switch = level.place("StageObjects/Switch", "Switch", (-4.5, 6, 0), "TrapSwitch", SwitchIndex=1, IsOn=True,
                         listTraps=[level.lists["Traps"][1], level.lists["Traps"][3]])
    level.lists["TrapSwitches"].append({"ref": switch})
    level.wall("Divider", [3.4, -2, -0.8], [5.2, 0.4, 1.6])
    level.crew_route("CrewMate_Saw", [(-4.5, 3.2), (4.5, 3.2)])
    level.crew_tasks("CrewMate_South", (-4, -6), [(-4, -7.5), (0, -4.5), (-1, -7.5)], [2.5, 2])
    level.write()


def manholes():
    level = Level(6)
    for name, pos, index in (("Manhole_A", (-4, 5.5), 1), ("Manhole_B", (4, -1), 1), ("Manhole_C", (-4, -7), 1),
                             ("Manhole_D", (4, 5.5), 2), ("Manhole_E", (4, -7), 2)):
        level.lists["Obstacles"].append({"ref": level.place("StageObjects/Manhole", name, (*pos, 0), "Manhole",
                                                            Index=index)})
    level.wall("DividerWest", [-3.75, 2, -0.8], [4.5, 0.4, 1.6])
    level.wall("DividerEast", [3.75, 2, -0.8], [4.5, 0.4, 1.6])
    level.wall("DividerSouth", [0, -4, -0.8], [0.4, 8, 1.6])
    level.crew_route("CrewMate_East", [(2, -2.5), (2, -7.5)])
    level.crew_tasks("CrewMate_West", (-2, -1), [(-4.5, -1), (-2, -5.5)], [3, 2.5])
    level.write()


def loot():
    level = Level(7)
    for name, pos in (("LootBox_West", (-4, 2)), ("LootBox_East", (4, -4))):
        level.lists["Loots"].append({"ref": level.place("StageObjects/LootBox", name, (*pos, 0))})
    for k, (x, y) in enumerate(((-1, 5), (0, 5), (1, 5), (-4.5, -6), (-3.5, -6), (3.5, 6))):
        level.lists["Loots"].append({"ref": level.place("StageObjects/Coin", "Coin_%d" % (k + 1), (x, y, 0))})
    level.lists["Loots"].append({"ref": level.place("StageObjects/Key", "Key", (4.5, 0, 0))})
    level.place("StageObjects/Obstacles/Box", "Crate", (-4.5, 3.5, 0))
    level.lists["Obstacles"].append({"ref": level.next_id})
    level.crew_route("CrewMate_Middle", [(-3, -1.5), (3, -1.5)])
    level.crew_tasks("CrewMate_South", (2, -7), [(4.5, -7.5), (0, -7.5)], [2.5, 2.5])
    level.write()


def furniture():
    level = Level(8)
    kinds = ["Bed", "Bin", "Box", "Cassette", "Computer", "ControlBoard", "ElectricBox", "Locker",
             "Reactor", "Resources", "RoundTable", "SteeringChair", "SyncScreens", "Wall1"]
    spots = [(-4.5, 4.5), (-2.2, 5.5), (2.2, 5.5), (4.5, 4.5), (-4.8, 0.8), (-1.6, 1.2), (1.6, 1.2),
             (4.8, 0.8), (-4.3, -3.5), (0, -2.5), (4.3, -3.5), (-2.5, -7.5), (2.5, -7.8), (0, -5.5)]
    for kind, (x, y) in zip(kinds, spots):
        level.lists["Obstacles"].append({"ref": level.place("StageObjects/Obstacles/" + kind, kind, (x, y, 0))})
    level.crew_route("CrewMate_Lane", [(-3, -1), (3, -1)])
    level.crew_tasks("CrewMate_Rounds", (-1, -7), [(-4.5, -6), (4.5, -6), (0, 3)], [2, 2, 2.5])
    level.write()


if __name__ == "__main__":
    traps()
    manholes()
    loot()
    furniture()
