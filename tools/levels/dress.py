#!/usr/bin/env python3
"""Dresses stage templates as a station: furniture and plants against the walls (obstacles,
so that the navigation mesh and the cones take them into account), a door set into a wall
and pipes along the wall tops (decoration that blocks nothing), and the crates' cubes drawn
as crates. Props keep clear of everything that plays: the imposter's start, the crew's
routes, task places and starts, traps, switches, manholes, loot, and the ways between
obstacles. What a run places takes ids from DRESS_ID up and is replaced by the next run, so a
level can be dressed again after an edit; the layout depends on the template alone.

With --game, each dressed level is played by the bot as validate.py plays it; a level the
props make it lose is dressed again with the props placed otherwise, then with fewer, and at
last with none against the walls.

    python3 tools/levels/dress.py [--game build/app/silent-station] [TEMPLATE...]
"""
import argparse
import glob
import json
import math
import os
import random
import re
import sys
import tempfile

import validate

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "stage_objects"))
from make_stage_objects import FACING, FURNITURE, PROPS  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "assets")
DRESS_ID = 500
OUTER_WALLS = ("WallNorth", "WallSouth", "WallWest", "WallEast")
WALL_HEIGHT = 1.6
WALL_GAP = 0.05         # between a prop and its wall
PASSAGE = 1.4           # the narrowest way a prop may leave beside another obstacle
ROUTE_CLEARANCE = 1.8   # from a prop to the line a crewmate walks, where the imposter follows
TASK_CLEARANCE = 2.5    # around a task place: room to come at the worker from behind
VARIANTS = 4            # layouts tried with each share of the props: all, half, a quarter
SHARES = (1.0, 0.5, 0.25)
TEACHING_LEVELS = 4     # the first levels keep their floor clear: a few props only
TEACHING_PROPS = 3      # props against the walls of a teaching level
WALL_PER_PROP = 6.0     # metres of wall to each prop in the others,
MOST_PROPS = 14         # and no more than this in any room

# Footprints (across, deep) of what may stand against a wall, front into the room.
FOOTPRINTS = {kind: size[:2] for kind, size, *_ in FURNITURE}
FOOTPRINTS.update({name: size[:2] for name, size, *_ in PROPS if size})
WALL_KINDS = {
    "north": ["ControlBoard", "Computer", "SyncScreens", "Computer", "Locker", "Plant"],
    "south": ["Resources", "Box", "Cassette", "Bin", "Plant", "Locker"],
    "side": ["Locker", "ElectricBox", "Cassette", "Resources", "Plant", "Bin", "Computer"],
}
# Headings that turn a prop's front (toward -Y at 0) into the room from each wall.
HEADINGS = {"north": 0, "south": 180, "west": 90, "east": 270}


KINDS = {kind for kind, *_ in FURNITURE}


def template_of(kind):
    return ("StageObjects/Obstacles/" if kind in KINDS else "StageObjects/Props/") + kind


class Rect:
    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)

    def gap(self, other):
        dx = max(other.x0 - self.x1, self.x0 - other.x1, 0)
        dy = max(other.y0 - self.y1, self.y0 - other.y1, 0)
        return math.hypot(dx, dy)

    def distance(self, p):
        return math.hypot(max(self.x0 - p[0], p[0] - self.x1, 0),
                          max(self.y0 - p[1], p[1] - self.y1, 0))

    def segment_distance(self, a, b):
        """Near enough for keeping clear: the closest of points sampled along the segment."""
        steps = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.1))
        return min(self.distance((a[0] + (b[0] - a[0]) * i / steps,
                                  a[1] + (b[1] - a[1]) * i / steps)) for i in range(steps + 1))


def transform_of(o):
    return o.get("overrides", {}).get("transform") or o.get("transform") or {}


def position(o):
    return transform_of(o).get("position", [0, 0, 0])


def heading(o):
    return transform_of(o).get("euler", [0, 0, 0])[2]


def turned(x, y, degrees):
    """A local ground offset under a heading: +Y turns toward -X."""
    a = math.radians(degrees)
    return (x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a))


def footprint(kind, at, degrees):
    w, d = FOOTPRINTS[kind]
    if round(degrees) % 180:
        w, d = d, w
    return Rect(at[0] - w / 2, at[1] - d / 2, at[0] + w / 2, at[1] + d / 2)


class Stage:
    """What a template holds that props must keep clear of."""

    def __init__(self, objects):
        floor = next(o for o in objects if o.get("name") == "Floor")
        (cx, cy, _), (w, h, _) = position(floor), transform_of(floor)["scale"]
        self.room = Rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
        self.blockers = []  # obstacle footprints, the outer walls left out
        self.points = []    # (ground point, clearance)
        self.lines = []     # (a, b, clearance)
        self.task_circuits = []
        for o in objects:
            self.add(o)
        # Task walkers go between their places on the mesh: keep their straight ways clear.
        places = {o["id"]: position(o) for o in objects}
        for circuit in self.task_circuits:
            spots = [places[i] for i in circuit if i in places]
            for a, b in zip(spots, spots[1:] + spots[:1]):
                self.lines.append((a, b, 1.4))

    def add(self, o):
        name, prefab, at = o.get("name", ""), o.get("prefab", ""), position(o)
        if o.get("layer") == "Obstacle" and "scale" in transform_of(o) and name not in OUTER_WALLS:
            (x, y, _), (sx, sy, _) = at, transform_of(o)["scale"]
            self.blockers.append(Rect(x - sx / 2, y - sy / 2, x + sx / 2, y + sy / 2))
        elif prefab.startswith("StageObjects/Obstacles/"):
            self.blockers.append(footprint(prefab.rsplit("/", 1)[1], at, heading(o)))
        elif prefab == "Characters/Imposter":
            self.points.append((at, 3.0))
        elif prefab == "Characters/CrewMate":
            self.points.append((at, 2.0))
            tasks = o.get("overrides", {}).get("CrewMate", {}).get("taskPoints", [])
            self.task_circuits.append([t["ref"] for t in tasks])
        elif prefab in ("StageObjects/Saw", "StageObjects/Laser"):
            ends = [turned(dx, 0, heading(o)) for dx in (-3, 3)]
            self.lines.append(((at[0] + ends[0][0], at[1] + ends[0][1]),
                               (at[0] + ends[1][0], at[1] + ends[1][1]), 1.2))
        elif prefab == "StageObjects/Camera":
            zone = turned(0, -2.6, heading(o))
            self.points += [(at, 1.0), ((at[0] + zone[0], at[1] + zone[1]), 3.0)]
        elif prefab.startswith("StageObjects/"):  # switches, manholes, loot
            self.points.append((at, 1.5))
        elif name.startswith("Task_") or o.get("tag") in ("Start", "Goal"):
            self.points.append((at, TASK_CLEARANCE if name.startswith("Task_") else 2.0))
        for c in o.get("components", []):
            points = c.get("fields", {}).get("WayPoints") if c["type"] == "PathMakerController" \
                else None
            for a, b in zip(points or [], (points or [])[1:]):
                self.lines.append((a, b, ROUTE_CLEARANCE))

    def clear(self, rect):
        return (all(rect.gap(b) >= PASSAGE for b in self.blockers) and
                all(rect.distance(p) >= r for p, r in self.points) and
                all(rect.segment_distance(a, b) >= r for a, b, r in self.lines))


def against(stage, wall, along, kind):
    """A prop's centre, footprint and heading when it stands at `along` on the wall."""
    room, (w, d) = stage.room, FOOTPRINTS[kind]
    if wall == "north":
        at = (along, room.y1 - WALL_GAP - d / 2)
    elif wall == "south":
        at = (along, room.y0 + WALL_GAP + d / 2)
    elif wall == "west":
        at = (room.x0 + WALL_GAP + d / 2, along)
    else:
        at = (room.x1 - WALL_GAP - d / 2, along)
    return at, footprint(kind, at, HEADINGS[wall]), HEADINGS[wall]


def place(oid, name, prefab, at, degrees, z=0.0, scale=None):
    transform = {"position": [round(at[0], 2), round(at[1], 2), z], "euler": [0, 0, degrees]}
    if scale:
        transform["scale"] = scale
    return {"id": oid, "name": name, "parent": 1, "prefab": prefab,
            "overrides": {"transform": transform}}


def wall_props(stage, rng, limit):
    """Walks each wall end to end, standing a prop wherever one fits clear of the play; each
    wall takes its share of the limit by its length."""
    room, placed = stage.room, []
    walls = [("north", room.x0, room.x1), ("south", room.x0, room.x1),
             ("west", room.y0, room.y1), ("east", room.y0, room.y1)]
    perimeter = 2 * (room.x1 - room.x0 + room.y1 - room.y0)
    for wall, lo, hi in walls:
        kinds = WALL_KINDS.get(wall, WALL_KINDS["side"])
        share = len(placed) + math.ceil(limit * (hi - lo) / perimeter)
        along = lo + rng.uniform(0.2, 1.5)
        while along < hi and len(placed) < min(share, limit):
            kind = rng.choice(kinds)
            width = FOOTPRINTS[kind][0]
            at, rect, degrees = against(stage, wall, along + width / 2, kind)
            inside = rect.x0 >= room.x0 and rect.x1 <= room.x1 and rect.y0 >= room.y0 \
                and rect.y1 <= room.y1
            if inside and stage.clear(rect) and all(rect.gap(p) >= 0.3 for _, p in placed):
                placed.append(((kind, at, degrees), rect))
                along += width + rng.uniform(1.5, 4.0)
            else:
                along += 0.5
    return [p for p, _ in placed]


def free_spans(stage, rects, wall, width):
    """Places along a wall where a decoration of this width stands in front of no prop."""
    room = stage.room
    lo, hi = (room.x0, room.x1) if wall in ("north", "south") else (room.y0, room.y1)
    spots = []
    along = lo + width / 2 + 0.6
    while along <= hi - width / 2 - 0.6:
        if wall == "north":
            span = Rect(along - width / 2, room.y1 - 1.0, along + width / 2, room.y1)
        else:
            x = room.x0 if wall == "west" else room.x1 - 1.0
            span = Rect(x, along - width / 2, x + 1.0, along + width / 2)
        if all(span.gap(r) > 0.2 for r in rects):
            spots.append(along)
        along += 0.5
    return spots


def decorations(stage, rng, rects, next_id):
    """A door into the north wall (the wall whose face the camera sees) and pipes along the
    tops of the side walls, clear of each other."""
    room, out = stage.room, []
    spots = free_spans(stage, rects, "north", 2.4)
    if spots:
        x = rng.choice(spots)
        out.append(place(next_id(), "Deco_Door", "StageObjects/Props/Door", (x, room.y1), 0))
    for wall, x in (("west", room.x0 - 0.2), ("east", room.x1 + 0.2)):
        length = rng.uniform(4, 7)
        y = rng.uniform(room.y0 + length / 2 + 0.5, room.y1 - length / 2 - 0.5)
        out.append(place(next_id(), "Deco_Pipe_" + wall, "StageObjects/Props/Pipe", (x, y), 90,
                         -WALL_HEIGHT, [round(length / 2, 2), 1, 1]))
    return out


def drawn_as_crate(crate, oid):
    """The crate's cube keeps its collider and hands its looks to the crate model."""
    crate["components"] = [c for c in crate["components"]
                           if c["type"] not in ("MeshFilter", "MeshRenderer")]
    return {"id": oid, "name": "Model", "parent": crate["id"], "prefab": "models/props/Crate",
            "overrides": {"transform": {"position": [0, 0, 0.5], "euler": list(FACING)}}}


def dress(doc, variant=0, share=1.0):
    """variant picks another layout; share scales the number of props against the walls."""
    objects = [o for o in doc["objects"] if o["id"] < DRESS_ID]
    root = next(o for o in objects if o["id"] == 1)
    stage_fields = next(c for c in root["components"]
                        if c["type"] == "SingleStageController")["fields"]
    obstacles = [r for r in stage_fields.get("Obstacles", []) if r["ref"] < DRESS_ID]
    stage = Stage(objects)
    number = re.search(r"(\d+)$", root["name"])
    teaching = number is not None and int(number.group(1)) <= TEACHING_LEVELS
    rng = random.Random(root["name"] + ("" if not variant else ":%d" % variant))
    ids = iter(range(DRESS_ID, DRESS_ID + 1000))

    def next_id():
        return next(ids)
    for o in objects:
        if o.get("name", "").startswith("Crate") and o.get("layer") == "Obstacle":
            objects.append(drawn_as_crate(o, next_id()))
    room = stage.room
    perimeter = 2 * (room.x1 - room.x0 + room.y1 - room.y0)
    limit = TEACHING_PROPS if teaching else min(MOST_PROPS, int(perimeter / WALL_PER_PROP))
    limit = int(limit * share)
    rects = []
    for k, (kind, at, degrees) in enumerate(wall_props(stage, rng, limit)):
        oid = next_id()
        objects.append(place(oid, "Prop_%s_%d" % (kind, k + 1), template_of(kind), at, degrees))
        obstacles.append({"ref": oid})
        rects.append(footprint(kind, at, degrees))
    objects += decorations(stage, rng, rects, next_id)
    stage_fields["Obstacles"] = obstacles
    doc["objects"] = objects
    return doc


def write(doc, path):
    with open(path, "w") as f:
        f.write('{ "objects": [\n')
        f.write(",\n".join("  " + json.dumps(o) for o in doc["objects"]))
        f.write("\n] }\n")


def won(game, doc, workdir):
    trial = os.path.join(workdir, "trial.prefab.json")
    write(doc, trial)
    for attempt in range(1, validate.ATTEMPTS + 1):
        outcome = validate.play(game, trial, attempt, workdir)
        if outcome.get("fault"):
            return False
        if outcome["won"]:
            return True
    return False


def dress_played(game, text, workdir):
    """The first dressing the bot wins, and how many props it keeps against the walls."""
    tries = [(v, share) for share in SHARES for v in range(VARIANTS)]
    for variant, share in tries + [(0, 0.0)]:
        doc = dress(json.loads(text), variant, share)
        if won(game, doc, workdir):
            return doc
    return doc


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", help="the silent-station program: play each dressed level")
    parser.add_argument("templates", nargs="*", help="default: every shipped level")
    args = parser.parse_args()
    if args.game:
        validate.check_game(parser, args.game)
    paths = args.templates or sorted(
        glob.glob(os.path.join(ASSETS, "StageLevel", "Level_*.prefab.json")),
        key=validate.level_number)
    with tempfile.TemporaryDirectory() as workdir:
        for path in paths:
            with open(path) as f:
                text = f.read()
            doc = dress_played(args.game, text, workdir) if args.game else dress(json.loads(text))
            write(doc, path)
            props = sum(1 for o in doc["objects"] if o["name"].startswith("Prop_"))
            print("%s: %d props" % (os.path.basename(path), props), flush=True)


if __name__ == "__main__":
    main()
