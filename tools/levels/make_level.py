#!/usr/bin/env python3
"""Writes a stage template from a seed and a difficulty (1 easy to 10 hard): a walled room
with crates, the imposter by the north wall, and a crew of route walkers (back and forth
between two points) and task walkers (from place to place, working a few seconds at each),
dressed as a station by dress.py.
Difficulty brings more crewmates, a larger room, more crates, and routes laid closer
together, so that cones cross and a careless kill is heard. The file keeps one object a
line, as the shipped stages do, so it can be edited by hand.

    python3 tools/levels/make_level.py --seed 7 --difficulty 3 --name Level_12 --out FILE
"""
import argparse
import math
import random

import dress

DRAW_DEPTH = -0.1
WALL_HEIGHT = 1.6
CREW_ID = 100


def box(oid, name, layer, position, scale, material):
    return {"id": oid, "name": name, "layer": layer, "parent": 1,
            "transform": {"position": position, "scale": scale},
            "components": [{"type": "BoxCollider"},
                           {"type": "MeshFilter", "fields": {"mesh": {"asset": "meshes/Cube"}}},
                           {"type": "MeshRenderer",
                            "fields": {"materials": [{"asset": "materials/" + material}]}}]}


def room(width, height):
    floor = box(2, "Floor", "Ground", [0, 0, 0.1], [width, height, 0.2], "Floor")
    floor["tag"] = "Ground"
    floor["components"][2]["fields"]["castShadows"] = False
    w, h, t = width / 2 + 0.2, height / 2 + 0.2, 0.4
    walls = [box(3, "WallNorth", "Obstacle", [0, h, -0.8], [width + 0.8, t, WALL_HEIGHT], "Wall"),
             box(4, "WallSouth", "Obstacle", [0, -h, -0.8], [width + 0.8, t, WALL_HEIGHT], "Wall"),
             box(5, "WallWest", "Obstacle", [-w, 0, -0.8], [t, height, WALL_HEIGHT], "Wall"),
             box(6, "WallEast", "Obstacle", [w, 0, -0.8], [t, height, WALL_HEIGHT], "Wall")]
    return floor, walls


class Layout:
    """Picks points inside the room, clear of the crates, the imposter and each other."""

    def __init__(self, rng, width, height, spacing):
        self.rng, self.spacing = rng, spacing
        self.half_w, self.half_h = width / 2 - 1.2, height / 2 - 1.2
        self.taken = []  # (x, y, radius)

    def free(self, x, y, radius):
        if abs(x) > self.half_w or abs(y) > self.half_h:
            return False
        return all(math.hypot(x - a, y - b) >= radius + r for a, b, r in self.taken)

    def point(self, radius, top=None):
        for _ in range(400):
            x = self.rng.uniform(-self.half_w, self.half_w)
            y = self.rng.uniform(-self.half_h, top if top is not None else self.half_h)
            if self.free(x, y, radius):
                return x, y
        return None

    def take(self, x, y, radius):
        self.taken.append((x, y, radius))


def rounded(p):
    return [round(p[0], 2), round(p[1], 2)]


def make(seed, difficulty, name, crew=None):
    rng = random.Random(seed * 1009 + int(difficulty * 100))
    crew_count = crew or (1 if difficulty <= 1 else min(8, 2 + int(difficulty * 0.65)))
    width = 10 + 2 * int(crew_count / 2)
    height = 16 + 2 * crew_count
    spacing = max(2.2, 4.5 - difficulty * 0.25)  # closer crew: crossing cones
    floor, walls = room(width, height)
    objects = [None, floor] + walls
    layout = Layout(rng, width, height, spacing)
    imposter_at = (0, height / 2 - 2)
    layout.take(imposter_at[0], imposter_at[1], 3.5)
    obstacles = [3, 4, 5, 6]
    oid = 7
    for k in range(1 + int(difficulty / 2)):
        size = rng.choice([0.8, 1.2, 1.6])
        at = layout.point(size + 0.8)
        if at is None:
            continue
        layout.take(at[0], at[1], size)
        objects.append(box(oid, "Crate_%d" % (k + 1), "Obstacle", [round(at[0], 2), round(at[1], 2), -size / 2],
                           [size, size, size], "Crate"))
        obstacles.append(oid)
        oid += 1
    objects.append({"id": oid, "name": "Imposter", "parent": 1, "prefab": "Characters/Imposter",
                    "overrides": {"transform": {"position": [imposter_at[0], imposter_at[1], 0]}}})
    imposter_id = oid
    oid = CREW_ID
    crew_ids = []
    routes = tasks = 0
    for k in range(crew_count):
        walker = "route" if crew_count == 1 or rng.random() < 0.6 else "task"
        top = imposter_at[1] - 3
        if walker == "route":
            start = layout.point(spacing, top)
            if start is None:
                continue
            length = rng.uniform(3, 6)
            horizontal = rng.random() < 0.5
            end = (start[0] + (length if start[0] < 0 else -length), start[1]) if horizontal \
                else (start[0], start[1] + (length if start[1] < 0 else -length))
            if not layout.free(end[0], end[1], 0.6):
                end = (start[0], start[1] - 3) if layout.free(start[0], start[1] - 3, 0.6) else None
            if end is None:
                continue
            layout.take(start[0], start[1], spacing)
            layout.take(end[0], end[1], spacing * 0.6)
            routes += 1
            route_id = oid
            objects.append({"id": route_id, "name": "Route_%d" % routes, "parent": 1,
                            "layer": "PathPoint",
                            "components": [{"type": "PathMakerController", "fields": {
                                "WayPoints": [rounded(start) + [DRAW_DEPTH],
                                              rounded(end) + [DRAW_DEPTH]]}}]})
            objects.append({"id": oid + 1, "name": "CrewMate_R%d" % routes, "parent": 1,
                            "prefab": "Characters/CrewMate",
                            "overrides": {"transform": {"position": rounded(start) + [0],
                                                        "euler": [0, 0, 0]},
                                          "CrewMate": {"pathMakerController": {
                                              "ref": route_id, "component": "PathMakerController"}}}})
            crew_ids.append(oid + 1)
            oid += 2
        else:
            places = []
            for _ in range(rng.choice([2, 3])):
                at = layout.point(spacing * 0.7, top)
                if at is None:
                    break
                layout.take(at[0], at[1], spacing * 0.7)
                places.append(at)
            if len(places) < 2:
                continue
            tasks += 1
            point_ids = []
            for j, at in enumerate(places):
                objects.append({"id": oid, "name": "Task_%d_%d" % (tasks, j + 1), "parent": 1,
                                "transform": {"position": rounded(at) + [0]}})
                point_ids.append(oid)
                oid += 1
            durations = [round(rng.uniform(2, 4), 1) for _ in places[:-1]]
            objects.append({"id": oid, "name": "CrewMate_T%d" % tasks, "parent": 1,
                            "prefab": "Characters/CrewMate",
                            "overrides": {"transform": {"position": rounded(places[0]) + [0],
                                                        "euler": [0, 0, 180]},
                                          "CrewMate": {"taskPoints": [{"ref": i} for i in point_ids],
                                                       "taskDurations": durations}}})
            crew_ids.append(oid)
            oid += 1
    objects[0] = {"id": 1, "name": name, "components": [
        {"type": "NavMeshSurface"},
        {"type": "SingleStageController", "fields": {
            "Imposters": [{"ref": imposter_id}],
            "NavMesh": {"ref": 1, "component": "NavMeshSurface"},
            "FloorRenderers": [{"ref": 2, "component": "MeshRenderer"}],
            "Obstacles": [{"ref": i} for i in obstacles],
            "CrewMates": [{"ref": i} for i in crew_ids]}}]}
    return dress.dress({"objects": objects})


write = dress.write  # one object a line, as the shipped stages keep them


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--difficulty", type=float, required=True, help="1 (easy) to 10 (hard)")
    parser.add_argument("--name", default="Level_1", help="the stage root's name")
    parser.add_argument("--crew", type=int, help="this many crewmates instead of the difficulty's"
                        " (the room grows with them; tools/budgets.sh measures 30)")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if not 1 <= args.difficulty <= 10:
        parser.error("--difficulty runs from 1 to 10")
    if args.crew is not None and not 1 <= args.crew <= 60:
        parser.error("--crew runs from 1 to 60")
    try:
        write(make(args.seed, args.difficulty, args.name, args.crew), args.out)
    except OSError as e:
        parser.error("cannot write %s: %s" % (args.out, e.strerror))


if __name__ == "__main__":
    main()
