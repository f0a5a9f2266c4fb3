#!/usr/bin/env python3
"""Draws stage templates seen from above, as a level is reviewed: floor and walls, the props
and crates that block sight, the imposter (red) and its start, each crewmate (blue) with its
route or task places and the cone it starts with, saw tracks, laser beams, camera zones,
switches, manholes and their links, loot boxes, coins and a drawn route's zones. One PNG per
template, named after it.

    python3 tools/levels/overview.py --out docs/levels assets/StageLevel/Level_5.prefab.json
"""
import argparse
import math
import os
import sys

import dress
import stage_facts

CONE_REACH, CONE_ANGLE = 4.0, 90  # what the crewmate template's cone starts with


def heading(o):
    return o.get("overrides", {}).get("transform", {}).get("euler", [0, 0, 0])[2]


def position(o):
    return (o.get("overrides", {}).get("transform") or o.get("transform") or {}).get(
        "position", [0, 0, 0])


def turned(x, y, degrees):
    a = math.radians(degrees)
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


def draw(doc, path, title):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Circle, Polygon, Rectangle, Wedge
    width, height = stage_facts.floor_size(doc)
    scale = 0.32
    fig, ax = plt.subplots(figsize=(width * scale + 0.6, height * scale + 0.9), dpi=80)
    ax.set_aspect("equal")
    ax.axis("off")
    ax.set_xlim(-width / 2 - 0.6, width / 2 + 0.6)
    ax.set_ylim(-height / 2 - 0.6, height / 2 + 0.6)
    ax.add_patch(Rectangle((-width / 2, -height / 2), width, height, color="#DCE3F2"))
    objects = {o["id"]: o for o in doc["objects"]}

    def ground(p):
        return p[0], p[1]
    links = {}
    for o in doc["objects"]:
        name, prefab = o.get("name", ""), o.get("prefab", "")
        x, y = ground(position(o))
        if o.get("layer") == "Obstacle" and "scale" in o.get("transform", {}):
            sx, sy, _ = o["transform"]["scale"]
            colour = "#8A6A3B" if name.startswith("Crate") else "#2B3A67"
            ax.add_patch(Rectangle((x - sx / 2, y - sy / 2), sx, sy, color=colour))
        elif prefab.startswith("StageObjects/Obstacles/"):
            kind = prefab.rsplit("/", 1)[1]
            r = dress.footprint(kind, (x, y), heading(o))
            ax.add_patch(Rectangle((r.x0, r.y0), r.x1 - r.x0, r.y1 - r.y0, color="#7D89A8"))
        elif prefab == "Characters/Imposter":
            ax.add_patch(Circle((x, y), 0.45, color="#FF4D5E", zorder=5))
        elif prefab == "Characters/CrewMate":
            facing = heading(o)
            ax.add_patch(Wedge((x, y), CONE_REACH, 90 + facing - CONE_ANGLE / 2,
                               90 + facing + CONE_ANGLE / 2, color="#FFC83D", alpha=0.3))
            ax.add_patch(Circle((x, y), 0.4, color="#3D7BFF", zorder=5))
            tasks = o["overrides"].get("CrewMate", {}).get("taskPoints", [])
            spots = [ground(position(objects[t["ref"]])) for t in tasks if t["ref"] in objects]
            if spots:
                xs, ys = zip(*(spots + spots[:1]))
                ax.plot(xs, ys, color="#3D7BFF", linestyle=":", linewidth=1)
                ax.scatter(xs, ys, marker="s", s=14, color="#3D7BFF")
        elif prefab == "StageObjects/Saw":
            a, b = turned(-3, 0, heading(o)), turned(3, 0, heading(o))
            ax.plot([x + a[0], x + b[0]], [y + a[1], y + b[1]], color="#FF4D5E", linewidth=5,
                    alpha=0.6, solid_capstyle="round")
        elif prefab == "StageObjects/Laser":
            a, b = turned(-2.85, 0, heading(o)), turned(2.85, 0, heading(o))
            ax.plot([x + a[0], x + b[0]], [y + a[1], y + b[1]], color="#FF2BD6", linewidth=2)
        elif prefab == "StageObjects/Camera":
            corners = [turned(cx, cy - 2.6, heading(o)) for cx, cy in
                       ((-1.5, -1.8), (1.5, -1.8), (1.5, 1.8), (-1.5, 1.8))]
            ax.add_patch(Polygon([(x + cx, y + cy) for cx, cy in corners], color="#FF4D5E",
                                 alpha=0.25))
            ax.add_patch(Circle((x, y), 0.3, color="#FF4D5E"))
        elif prefab == "StageObjects/Switch":
            ax.add_patch(Rectangle((x - 0.6, y - 0.6), 1.2, 1.2, color="#3FCB74"))
        elif prefab == "StageObjects/Manhole":
            ax.add_patch(Circle((x, y), 0.7, color="#4A4A4A"))
            index = o["overrides"].get("Manhole", {}).get("Index", 1)
            links.setdefault(index, []).append((x, y))
        elif prefab == "StageObjects/LootBox":
            ax.add_patch(Rectangle((x - 0.5, y - 0.5), 1, 1, color="#FFB020", zorder=4))
        elif prefab in ("StageObjects/Coin", "StageObjects/Key"):
            ax.add_patch(Circle((x, y), 0.2, color="#FFC83D", zorder=4))
        elif o.get("tag") in ("Start", "Goal"):
            ax.add_patch(Rectangle((x - 0.8, y - 0.8), 1.6, 1.6, fill=False, linewidth=2,
                                   edgecolor="#3DDCFF" if o["tag"] == "Start" else "#3FCB74"))
        for c in o.get("components", []):
            points = c.get("fields", {}).get("WayPoints") if c["type"] == "PathMakerController" \
                else None
            if points:
                ax.plot([p[0] for p in points], [p[1] for p in points], color="#3D7BFF",
                        linewidth=1.5)
    for spots in links.values():
        for a, b in zip(spots, spots[1:]):
            ax.plot([a[0], b[0]], [a[1], b[1]], color="#4A4A4A", linestyle="--", linewidth=1)
    ax.set_title(title, fontsize=9)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="the folder for the pictures")
    parser.add_argument("templates", nargs="+")
    args = parser.parse_args()
    try:
        os.makedirs(args.out, exist_ok=True)
    except OSError as e:
        parser.error("cannot make %s: %s" % (args.out, e.strerror))
    for path in args.templates:
        try:
            doc = stage_facts.load(path)
        except (OSError, ValueError) as e:
            parser.error("cannot read %s: %s" % (path, e))
        name = os.path.basename(path).replace(".prefab.json", "")
        mechanics = ", ".join(stage_facts.mechanics(doc)) or "one room"
        draw(doc, os.path.join(args.out, name + ".png"), "%s: %s" % (name, mechanics))
    return 0


if __name__ == "__main__":
    sys.exit(main())
