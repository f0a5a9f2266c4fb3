"""What a stage template holds, read from its JSON alone: the mechanics it plays with and the
shape of its rooms. The difficulty table, the level overviews and the level generator share
these readings."""
import json

# Mechanics in the order the campaign teaches them, with how each shows in a template.
MECHANICS = ("rooms", "sight blockers", "saw", "laser", "camera", "manhole", "loot box",
             "drawn route")
OUTER_WALLS = ("WallNorth", "WallSouth", "WallWest", "WallEast")


def load(path):
    with open(path) as f:
        return json.load(f)


def root_fields(doc):
    root = next(o for o in doc["objects"] if o["id"] == 1)
    return next(c for c in root["components"] if c["type"] == "SingleStageController")["fields"]


def inner_walls(doc):
    """The walls that part the stage into rooms and corridors, as (x, y, width, depth)."""
    walls = []
    for o in doc["objects"]:
        if o.get("layer") == "Obstacle" and o.get("name", "").startswith("Wall") \
                and o["name"] not in OUTER_WALLS:
            (x, y, _), (w, h, _) = o["transform"]["position"], o["transform"]["scale"]
            walls.append((round(x, 1), round(y, 1), round(w, 1), round(h, 1)))
    return sorted(walls)


def floor_size(doc):
    floor = next(o for o in doc["objects"] if o.get("name") == "Floor")
    w, h, _ = floor["transform"]["scale"]
    return round(w, 1), round(h, 1)


def crew(doc):
    return [o for o in doc["objects"] if o.get("prefab") == "Characters/CrewMate"]


def mechanics(doc):
    """The mechanics a template plays with, in MECHANICS order."""
    prefabs = {o.get("prefab", "") for o in doc["objects"]}
    names = [o.get("name", "") for o in doc["objects"]]
    components = {c["type"] for o in doc["objects"] for c in o.get("components", [])}
    found = {
        "rooms": bool(inner_walls(doc)),
        "sight blockers": any(n.startswith("Crate") for n in names),
        "saw": "StageObjects/Saw" in prefabs,
        "laser": "StageObjects/Laser" in prefabs,
        "camera": "StageObjects/Camera" in prefabs,
        "manhole": "StageObjects/Manhole" in prefabs,
        "loot box": "StageObjects/LootBox" in prefabs,
        "drawn route": "PathMaker" in components,
    }
    return [m for m in MECHANICS if found[m]]


def layout(doc):
    """What tells one level's plan from another's: the floor and the inner walls."""
    return (floor_size(doc), tuple(inner_walls(doc)))
