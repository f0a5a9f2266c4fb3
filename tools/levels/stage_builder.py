"""Builds stage templates piece by piece: a floor parted into rooms by inner walls with
doorways, the imposter, crewmates on routes or at tasks, and the stage objects (saws, lasers
with their switch, cameras, manholes, loot boxes, crates that block sight, the pen of a drawn
route). The level generator and the campaign's hand-laid teaching levels both build through
it; `write` dresses the stage as a station (dress.py) and keeps one object a line.
"""
import math

import dress

DRAW_DEPTH = -0.1
WALL_HEIGHT = 1.6
WALL_THICKNESS = 0.4
DOOR = 2.4          # the width of a doorway in an inner wall
SAW_TRACK = 3.0     # a saw runs this far either side of its centre, along its heading
LASER_REACH = 2.85  # a laser's posts stand this far either side of its centre
CAMERA_ZONE = (0, -2.6, 1.5, 1.8)  # centre and half sizes of a camera's zone, facing -Y


class Room:
    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def inside(self, x, y, margin=0.0):
        return self.x0 + margin <= x <= self.x1 - margin and self.y0 + margin <= y <= self.y1 - margin

    @property
    def width(self):
        return self.x1 - self.x0

    @property
    def height(self):
        return self.y1 - self.y0

    @property
    def centre(self):
        return ((self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2)


def r2(v):
    return round(v, 2)


def cube(oid, name, pos, scale, material, layer, tag=None):
    o = {"id": oid, "name": name, "layer": layer, "parent": 1,
         "transform": {"position": [r2(p) for p in pos], "scale": [r2(s) for s in scale]},
         "components": [{"type": "BoxCollider"},
                        {"type": "MeshFilter", "fields": {"mesh": {"asset": "meshes/Cube"}}},
                        {"type": "MeshRenderer",
                         "fields": {"materials": [{"asset": "materials/" + material}]}}]}
    if tag:
        o["tag"] = tag
    return o


class Stage:
    """One stage template under construction. Coordinates are ground units, the floor centred
    on the origin, north (+Y) at the top of the screen."""

    def __init__(self, name, width, height):
        self.name, self.width, self.height = name, width, height
        self.objects = []
        self.lists = {"Obstacles": [], "CrewMates": [], "Loots": [], "Traps": [],
                      "TrapSwitches": []}
        self.next_id = 10
        self.rooms = []
        self.imposter_id = 7
        self.imposter_at = None
        self.imposter_overrides = {}
        floor = cube(2, "Floor", [0, 0, 0.1], [width, height, 0.2], "Floor", "Ground", "Ground")
        floor["components"][2]["fields"]["castShadows"] = False
        self.objects.append(floor)
        w, h, t = width / 2 + 0.2, height / 2 + 0.2, WALL_THICKNESS
        for oid, name, pos, scale in ((3, "WallNorth", [0, h, -0.8], [width + 0.8, t, WALL_HEIGHT]),
                                      (4, "WallSouth", [0, -h, -0.8], [width + 0.8, t, WALL_HEIGHT]),
                                      (5, "WallWest", [-w, 0, -0.8], [t, height, WALL_HEIGHT]),
                                      (6, "WallEast", [w, 0, -0.8], [t, height, WALL_HEIGHT])):
            self.objects.append(cube(oid, name, pos, scale, "Wall", "Obstacle"))
            self.lists["Obstacles"].append({"ref": oid})

    def id(self):
        self.next_id += 1
        return self.next_id

    # Walls and rooms.
    def wall_across(self, y, x0, x1, doors):
        """A wall along X at `y` from x0 to x1, open at each doorway centre in `doors`."""
        self._wall_line(y, x0, x1, doors, horizontal=True)

    def wall_along(self, x, y0, y1, doors):
        """A wall along Y at `x` from y0 to y1, open at each doorway centre in `doors`."""
        self._wall_line(x, y0, y1, doors, horizontal=False)

    def _wall_line(self, at, lo, hi, doors, horizontal):
        cuts = sorted(doors)
        edges = [lo] + [e for c in cuts for e in (c - DOOR / 2, c + DOOR / 2)] + [hi]
        for a, b in zip(edges[::2], edges[1::2]):
            if b - a < 0.3:
                continue
            mid, length = (a + b) / 2, b - a
            pos = [mid, at, -0.8] if horizontal else [at, mid, -0.8]
            scale = [length, WALL_THICKNESS, WALL_HEIGHT] if horizontal \
                else [WALL_THICKNESS, length, WALL_HEIGHT]
            oid = self.id()
            self.objects.append(cube(oid, "Wall_%d" % oid, pos, scale, "Wall", "Obstacle"))
            self.lists["Obstacles"].append({"ref": oid})

    def room(self, x0, y0, x1, y1):
        r = Room(x0, y0, x1, y1)
        self.rooms.append(r)
        return r

    # Characters.
    def imposter(self, x, y, **overrides):
        self.imposter_at = (x, y)
        self.imposter_overrides = overrides

    def place(self, prefab, name, pos, kind=None, euler=(0, 0, 0), **fields):
        i = self.id()
        overrides = {"transform": {"position": [r2(p) for p in pos], "euler": list(euler)}}
        if kind and fields:
            overrides[kind] = fields
        self.objects.append({"id": i, "name": name, "parent": 1, "prefab": prefab,
                             "overrides": overrides})
        return i

    def crew_route(self, name, points, facing=0):
        route = self.id()
        self.objects.append({"id": route, "name": "Route_" + name, "parent": 1,
                             "layer": "PathPoint",
                             "components": [{"type": "PathMakerController", "fields": {
                                 "WayPoints": [[r2(x), r2(y), DRAW_DEPTH] for x, y in points]}}]})
        i = self.place("Characters/CrewMate", name, (points[0][0], points[0][1], 0), "CrewMate",
                       euler=(0, 0, facing),
                       pathMakerController={"ref": route, "component": "PathMakerController"})
        self.lists["CrewMates"].append({"ref": i})
        return i

    def crew_post(self, name, at, facing):
        """A crewmate that stands on watch where it is, facing `facing` degrees."""
        i = self.place("Characters/CrewMate", name, (at[0], at[1], 0), euler=(0, 0, facing))
        self.lists["CrewMates"].append({"ref": i})
        return i

    def crew_tasks(self, name, places, durations, facing=180):
        refs = []
        for k, (x, y) in enumerate(places):
            t = self.id()
            self.objects.append({"id": t, "name": "Task_%s_%d" % (name, k + 1), "parent": 1,
                                 "transform": {"position": [r2(x), r2(y), 0]}})
            refs.append({"ref": t})
        i = self.place("Characters/CrewMate", name, (places[0][0], places[0][1], 0), "CrewMate",
                       euler=(0, 0, facing), taskPoints=refs,
                       taskDurations=[round(d, 1) for d in durations])
        self.lists["CrewMates"].append({"ref": i})
        return i

    # Stage objects.
    def crate(self, x, y, size=1.2):
        oid = self.id()
        self.objects.append(cube(oid, "Crate_%d" % oid, [x, y, -size / 2], [size, size, size],
                                 "Crate", "Obstacle"))
        self.lists["Obstacles"].append({"ref": oid})
        return oid

    def saw(self, x, y, heading=0, **fields):
        """A saw running SAW_TRACK either side of (x, y) along X turned by `heading`."""
        i = self.place("StageObjects/Saw", "Saw_%d" % (self.next_id + 1), (x, y, 0), "Saw",
                       (0, 0, heading), **fields)
        self.lists["Traps"].append({"ref": i})
        return i

    def laser(self, x, y, heading=0, switch_index=None):
        fields = {"SwitchIndex": switch_index} if switch_index else {}
        i = self.place("StageObjects/Laser", "Laser_%d" % (self.next_id + 1), (x, y, 0),
                       "LaserTrap", (0, 0, heading), **fields)
        self.lists["Traps"].append({"ref": i})
        return i

    def camera(self, x, y, heading=0, switch_index=None):
        """A camera whose zone lies in front of it: toward -Y turned by `heading`."""
        fields = {"SwitchIndex": switch_index} if switch_index else {}
        i = self.place("StageObjects/Camera", "Camera_%d" % (self.next_id + 1), (x, y, 0),
                       "WatchCamera", (0, 0, heading), **fields)
        self.lists["Traps"].append({"ref": i})
        return i

    def switch(self, x, y, index, traps):
        i = self.place("StageObjects/Switch", "Switch_%d" % index, (x, y, 0), "TrapSwitch",
                       SwitchIndex=index, IsOn=True, listTraps=[{"ref": t} for t in traps])
        self.lists["TrapSwitches"].append({"ref": i})
        return i

    def manholes(self, index, *spots):
        for k, (x, y) in enumerate(spots):
            i = self.place("StageObjects/Manhole", "Manhole_%d%s" % (index, "ABCD"[k]), (x, y, 0),
                           "Manhole", Index=index)
            self.lists["Obstacles"].append({"ref": i})

    def loot_box(self, x, y):
        i = self.place("StageObjects/LootBox", "LootBox_%d" % (self.next_id + 1), (x, y, 0))
        self.lists["Loots"].append({"ref": i})

    def coins(self, spots):
        for x, y in spots:
            i = self.place("StageObjects/Coin", "Coin_%d" % (self.next_id + 1), (x, y, 0))
            self.lists["Loots"].append({"ref": i})

    def pen(self, start, goal):
        """The drawn route: a start zone under the imposter, a goal zone, the pen and its line.
        Taps on the ground no longer walk the imposter, so pressing the pen does not also."""
        self.imposter_overrides["Imposter"] = {"tapMask": {"value": 0}}
        zones = []
        for name, tag, at, material in (("StartZone", "Start", start, "RouteStart"),
                                        ("GoalZone", "Goal", goal, "RouteGoal")):
            oid = self.id()
            zone = cube(oid, name, [at[0], at[1], -0.03], [1.6, 1.6, 0.05], material, "PathPoint",
                        tag)
            zone["components"][0]["fields"] = {"isTrigger": True}
            zone["components"][2]["fields"]["castShadows"] = False
            self.objects.append(zone)
            zones.append(oid)
        pen, drawer, line = self.id(), self.id(), self.id()
        self.objects += [
            {"id": pen, "name": "Pen", "layer": "PathPoint", "parent": 1,
             "transform": {"scale": [0.7, 0.7, 0.7]},
             "components": [{"type": "SphereCollider", "fields": {"isTrigger": True}},
                            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                            {"type": "PathMaker", "fields": {"groundBorderLayer": {"value": 256},
                                                              "indicator": {"ref": zones[0]}}},
                            {"type": "MeshFilter", "fields": {"mesh": {"asset": "meshes/Sphere"}}},
                            {"type": "MeshRenderer",
                             "fields": {"materials": [{"asset": "materials/RoutePen"}]}}]},
            {"id": drawer, "name": "LineDrawer", "parent": 1,
             "components": [{"type": "CurveLineDrawer", "fields": {
                 "curveLineRenderer": {"ref": line, "component": "CurvedLineRenderer"},
                 "pathMaker": {"ref": pen, "component": "PathMaker"}}},
                 {"type": "RouteDrawing", "fields": {
                     "lineDrawer": {"ref": drawer, "component": "CurveLineDrawer"},
                     "imposter": {"ref": self.imposter_id, "component": "Imposter"},
                     "startPoint": {"ref": zones[0]}}}]},
            {"id": line, "name": "Line", "parent": 1,
             "components": [{"type": "LineRenderer", "fields": {
                 "startWidth": 0.35, "endWidth": 0.35, "textureMode": "Tile",
                 "startColor": [0.24, 0.86, 1, 1], "endColor": [0.24, 0.86, 1, 1],
                 "materials": [{"asset": "materials/RouteLine"}]}},
                 {"type": "CurvedLineRenderer"}]}]

    def document(self):
        overrides = {"transform": {"position": [r2(self.imposter_at[0]), r2(self.imposter_at[1]), 0]}}
        overrides.update(self.imposter_overrides)
        imposter = {"id": self.imposter_id, "name": "Imposter", "parent": 1,
                    "prefab": "Characters/Imposter", "overrides": overrides}
        fields = {"Imposters": [{"ref": self.imposter_id}],
                  "NavMesh": {"ref": 1, "component": "NavMeshSurface"},
                  "FloorRenderers": [{"ref": 2, "component": "MeshRenderer"}]}
        fields.update({k: v for k, v in self.lists.items() if v})
        root = {"id": 1, "name": self.name,
                "components": [{"type": "NavMeshSurface"},
                               {"type": "SingleStageController", "fields": fields}]}
        objects = [root] + self.objects[:1] + [o for o in self.objects[1:5]] + [imposter] + \
            self.objects[5:]
        return dress.dress({"objects": objects})


def track_ends(x, y, heading, reach):
    a = math.radians(heading)
    dx, dy = math.cos(a) * reach, math.sin(a) * reach
    return (x - dx, y - dy), (x + dx, y + dy)


def segment_distance(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    vx, vy = bx - ax, by - ay
    length = vx * vx + vy * vy
    t = 0 if length == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / length))
    return math.hypot(px - ax - vx * t, py - ay - vy * t)


write = dress.write
