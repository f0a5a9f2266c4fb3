#!/usr/bin/env python3
"""Puts the crew into the shipped stages assets/StageLevel/Level_2 and Level_3 (Level_1 and the
levels from 9 come from tools/levels/make_level.py): crewmates walking
stored routes (back and forth) and crewmates on task circuits, listed in each stage's
SingleStageController. Earlier crew objects (ids from 100 up) are replaced, so the tool can run
again after a layout change; every other object of the file is left as it is.

    python3 tools/characters/place_crew.py [assets folder]
"""
import json
import os
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "assets")
FIRST_ID = 100
DRAW_DEPTH = -0.1

# Per level: routes (points walked back and forth) and task circuits (places, seconds each).
# The imposter starts near the north wall of each stage, so the crew works the rest of it.
CREW = {
    2: {"routes": [[(-3.5, 3), (3.5, 3)]],
        "tasks": [([(3.5, 0.5), (3.5, -5), (-3.5, -5)], [3])]},
    3: {"routes": [[(-4.5, 3.6), (4.5, 3.6)], [(-4.5, -1), (-4.5, -7.5)]],
        "tasks": [([(4.5, -1), (0.5, -7.5), (4.5, -7.5)], [2.5, 3])]},
}


def route_object(oid, name, points):
    return {"id": oid, "name": name, "parent": 1, "layer": "PathPoint", "components": [
        {"type": "PathMakerController",
         "fields": {"WayPoints": [[x, y, DRAW_DEPTH] for x, y in points]}}]}


def crew_object(oid, name, at, heading, crew_fields):
    return {"id": oid, "name": name, "parent": 1, "prefab": "Characters/CrewMate",
            "overrides": {"transform": {"position": [at[0], at[1], 0], "euler": [0, 0, heading]},
                          "CrewMate": crew_fields}}


def place(level):
    path = os.path.join(ASSETS, "StageLevel", "Level_%d.prefab.json" % level)
    with open(path) as f:
        doc = json.load(f)
    objects = [o for o in doc["objects"] if o["id"] < FIRST_ID]
    oid = FIRST_ID
    crew_ids = []
    plan = CREW[level]
    for k, points in enumerate(plan["routes"]):
        route = oid
        objects.append(route_object(route, "Route_%d" % (k + 1), points))
        crew = oid + 1
        objects.append(crew_object(crew, "CrewMate_R%d" % (k + 1), points[0], 0,
                                   {"pathMakerController": {"ref": route,
                                                            "component": "PathMakerController"}}))
        crew_ids.append(crew)
        oid += 2
    for k, (places, durations) in enumerate(plan["tasks"]):
        point_ids = []
        for j, (x, y) in enumerate(places):
            objects.append({"id": oid, "name": "Task_%d_%d" % (k + 1, j + 1), "parent": 1,
                            "transform": {"position": [x, y, 0]}})
            point_ids.append(oid)
            oid += 1
        start = (places[0][0], places[0][1] + 1.5)
        objects.append(crew_object(oid, "CrewMate_T%d" % (k + 1), start, 180, {
            "taskPoints": [{"ref": i} for i in point_ids], "taskDurations": durations}))
        crew_ids.append(oid)
        oid += 1
    controller = next(c for c in objects[0]["components"] if c["type"] == "SingleStageController")
    controller.setdefault("fields", {})["CrewMates"] = [{"ref": i} for i in crew_ids]
    # One object a line, as the stage files are kept, so each edit shows as its own lines.
    with open(path, "w") as f:
        f.write('{ "objects": [\n')
        f.write(",\n".join("  " + json.dumps(o) for o in objects))
        f.write("\n] }\n")


def main():
    for level in CREW:
        place(level)


if __name__ == "__main__":
    main()
