#!/usr/bin/env python3
"""Writes a stage template from a seed, a difficulty (1 easy to 10 hard), a plan of rooms and
the mechanics to play with: a floor parted by inner walls into rooms and corridors joined by
doorways, the imposter in the north room, a crew of route walkers (back and forth inside a
room) and task walkers (from room to room, working a few seconds at each place), and the
stage objects asked for, dressed as a station by dress.py.
Difficulty brings more crewmates, a larger floor and routes laid closer together, so that
cones cross and a careless kill is seen. The file keeps one object a line, as the shipped
stages do, so it can be edited by hand.

    python3 tools/levels/make_level.py --seed 7 --difficulty 3 --plan corridor \\
        --mechanics saw,camera --name Level_12 --out FILE
"""
import argparse
import math
import random

from stage_builder import DOOR, LASER_REACH, SAW_TRACK, Stage, segment_distance, track_ends, write

PLANS = ("hall", "split", "corridor", "three", "quad", "wings")
MECHANICS = ("sight blockers", "saw", "laser", "camera", "manhole", "loot box", "drawn route")
EDGE = 1.2  # what a point keeps from a room's walls
MOST_CREW = 8  # that difficulty brings


def floor_size(difficulty, plan, crew):
    extra = max(0, crew - MOST_CREW)  # a crowd asked for by number gets room to walk
    width = 12 + 2 * int(difficulty / 3) + extra
    height = 20 + 2 * int(difficulty / 2) + 2 * extra
    if plan in ("quad", "wings"):
        width += 2
    return width, height


def lay_out(stage, plan, rng):
    """Inner walls and rooms of a plan; the first room is the imposter's, at the north."""
    w, h = stage.width / 2, stage.height / 2
    if plan == "hall":
        stage.room(-w, -h, w, h)
        return
    north = h - max(6.0, round(stage.height * 0.32))
    if plan == "split":
        door = rng.choice([-w / 2, 0, w / 2])
        stage.wall_across(north, -w, w, [door])
        stage.room(-w, north, w, h)
        stage.room(-w, -h, w, north)
    elif plan == "corridor":
        south = north - 3.4
        west, east = -w + DOOR / 2 + 0.6, w - DOOR / 2 - 0.6
        first, second = (west, east) if rng.random() < 0.5 else (east, west)
        stage.wall_across(north, -w, w, [first])
        stage.wall_across(south, -w, w, [second])
        stage.room(-w, north, w, h)
        stage.room(-w, south, w, north)
        stage.room(-w, -h, w, south)
    elif plan == "three":
        split = rng.choice([-1.5, 0, 1.5])
        stage.wall_across(north, -w, w, [rng.choice([-w / 2, w / 2])])
        stage.wall_along(split, -h, north, [rng.uniform(-h + 3, north - 3)])
        stage.room(-w, north, w, h)
        stage.room(-w, -h, split, north)
        stage.room(split, -h, w, north)
    elif plan == "quad":
        middle = rng.uniform(-2, 2)
        stage.wall_across(middle, -w, w, [-w / 2, w / 2])
        stage.wall_along(0, middle, h, [(middle + h) / 2 - 1])
        stage.wall_along(0, -h, middle, [(middle - h) / 2])
        quads = [(-w, middle, 0, h), (0, middle, w, h), (-w, -h, 0, middle), (0, -h, w, middle)]
        if rng.random() < 0.5:
            quads[0], quads[1] = quads[1], quads[0]
        for r in quads:
            stage.room(*r)
    else:  # wings: a north room, a corridor running south, a room on either side of it
        stage.wall_across(north, -w, w, [0])
        doors_west = [rng.uniform(-h + 2.5, north - 2.5)]
        doors_east = [rng.uniform(-h + 2.5, north - 2.5)]
        stage.wall_along(-1.7, -h, north, doors_west)
        stage.wall_along(1.7, -h, north, doors_east)
        stage.room(-w, north, w, h)
        stage.room(-1.7, -h, 1.7, north)
        stage.room(-w, -h, -1.7, north)
        stage.room(1.7, -h, w, north)


class Spots:
    """Picks points inside rooms, clear of what is placed and of the lines crew walk."""

    def __init__(self, rng):
        self.rng = rng
        self.taken = []  # (x, y, radius)
        self.lines = []  # (a, b, radius): routes, saw tracks, laser beams
        self.imposter = None  # crew keep their walks this far from where it waits
        self.waiting_room = 0.0

    def free(self, x, y, radius, line_gap=0.0):
        return all(math.hypot(x - a, y - b) >= radius + r for a, b, r in self.taken) and \
            all(segment_distance((x, y), a, b) >= max(r, line_gap) for a, b, r in self.lines)

    def point(self, room, radius, line_gap=0.0, margin=EDGE):
        if room.width < 2 * margin or room.height < 2 * margin:
            return None
        for _ in range(300):
            x = self.rng.uniform(room.x0 + margin, room.x1 - margin)
            y = self.rng.uniform(room.y0 + margin, room.y1 - margin)
            if self.free(x, y, radius, line_gap):
                return x, y
        return None


def add_route_walker(stage, spots, room, name, spacing):
    start = spots.point(room, spacing, 1.4)
    if start is None:
        return False
    for _ in range(20):
        horizontal = spots.rng.random() < 0.5
        reach = (room.width if horizontal else room.height) - 2 * EDGE
        if reach < 2.5:
            continue
        length = spots.rng.uniform(2.5, min(6.0, reach))
        sign = spots.rng.choice([-1, 1])
        end = (start[0] + sign * length, start[1]) if horizontal else (start[0], start[1] + sign * length)
        if room.inside(end[0], end[1], EDGE) and spots.free(end[0], end[1], 1.0, 1.4) and \
                segment_distance(spots.imposter, start, end) >= spots.waiting_room:
            spots.taken.append((start[0], start[1], spacing))
            spots.lines.append((start, end, 1.2))
            stage.crew_route(name, [start, end])
            return True
    return False


def add_task_walker(stage, spots, rooms, name, spacing):
    places = []
    for room in rooms:
        at = spots.point(room, spacing * 0.7, 1.2)
        if at is None:
            return False
        places.append(at)
    for a, b in zip(places, places[1:] + places[:1]):
        if segment_distance(spots.imposter, a, b) < spots.waiting_room:
            return False
    for at in places:
        spots.taken.append((at[0], at[1], spacing * 0.7))
    durations = [spots.rng.uniform(2, 4) for _ in places[:-1]]
    stage.crew_tasks(name, places, durations)
    return True


def make(seed, difficulty, name, plan="split", mechanics=(), crew=None):
    """`crew`: this many crewmates instead of the difficulty's."""
    rng = random.Random("%d:%s:%s:%s" % (seed, difficulty, plan, ",".join(mechanics)))
    crew = crew or 1 + min(MOST_CREW - 1, round(difficulty * 0.7))
    width, height = floor_size(difficulty, plan, crew)
    stage = Stage(name, width, height)
    lay_out(stage, plan, rng)
    rooms = stage.rooms
    home = rooms[0]
    spots = Spots(rng)
    start = (rng.uniform(home.x0 + 2, home.x1 - 2) if home.width > 5 else home.centre[0],
             home.y1 - 1.6)
    stage.imposter(*start)
    # Nobody walks into the blow of an imposter that waits.
    spots.imposter, spots.waiting_room = start, 4.0
    spots.taken.append((start[0], start[1], 4.0))
    others = rooms[1:] or rooms
    far = max(others, key=lambda r: math.hypot(r.centre[0] - start[0], r.centre[1] - start[1]))

    if "drawn route" in mechanics:
        goal = spots.point(far, 1.5) or far.centre
        stage.pen((start[0], start[1] - 1.8), goal)
        spots.taken += [(start[0], start[1] - 1.8, 1.5), (goal[0], goal[1], 1.5)]
    if "manhole" in mechanics:
        near = spots.point(home, 1.5, 1.0, margin=1.5)
        there = spots.point(far, 1.5, 1.0, margin=1.5)
        if near and there:
            stage.manholes(1, near, there)
            spots.taken += [(near[0], near[1], 1.5), (there[0], there[1], 1.5)]
    if "laser" in mechanics:
        wide = [r for r in others if r.width >= 2 * LASER_REACH + 0.8] or others
        room = rng.choice(wide)
        x = rng.uniform(room.x0 + LASER_REACH + 0.3, room.x1 - LASER_REACH - 0.3)
        y = rng.uniform(room.y0 + 1.5, room.y1 - 1.5) if room.height > 3 else room.centre[1]
        laser = stage.laser(x, y, 0, switch_index=1)
        a, b = track_ends(x, y, 0, LASER_REACH)
        spots.lines.append((a, b, 1.2))
        press = spots.point(home, 1.2, 1.0)
        if press:
            stage.switch(press[0], press[1], 1, [laser])
            spots.taken.append((press[0], press[1], 1.5))
    if "saw" in mechanics:
        wide = [r for r in others if r.width >= 2 * SAW_TRACK + 1.5] or others
        room = rng.choice(wide)
        for _ in range(50):
            x = rng.uniform(room.x0 + SAW_TRACK + 0.4, room.x1 - SAW_TRACK - 0.4) \
                if room.width > 2 * SAW_TRACK + 0.8 else room.centre[0]
            y = rng.uniform(room.y0 + 1.3, room.y1 - 1.3)
            a, b = track_ends(x, y, 0, SAW_TRACK)
            if all(segment_distance((tx, ty), a, b) > tr + 1.2 for tx, ty, tr in spots.taken):
                stage.saw(x, y, 0, activeTime=rng.choice([2.5, 3]), cooldown=rng.choice([1.5, 2, 2.5]),
                          moveSpeed=rng.choice([2, 2.5, 3]))
                spots.lines.append((a, b, 1.6))
                break
    if "camera" in mechanics:
        room = rng.choice(others)
        west = rng.random() < 0.5
        x = room.x0 + 0.4 if west else room.x1 - 0.4
        y = rng.uniform(room.y0 + 1.8, room.y1 - 1.8) if room.height > 3.6 else room.centre[1]
        stage.camera(x, y, 90 if west else 270)
        spots.taken.append((x + (2.6 if west else -2.6), y, 2.2))

    spacing = max(2.2, 4.5 - difficulty * 0.25)
    placed = routes = tasks = 0
    for k in range(crew * 3):
        if placed >= crew:
            break
        if len(rooms) > 1 and rng.random() < 0.4:
            visit = rng.sample(rooms, min(len(rooms), rng.choice([2, 3])))
            if add_task_walker(stage, spots, visit, "CrewMate_T%d" % (tasks + 1), spacing):
                tasks += 1
                placed += 1
        else:
            room = others[k % len(others)] if rng.random() < 0.8 else home
            if add_route_walker(stage, spots, room, "CrewMate_R%d" % (routes + 1), spacing):
                routes += 1
                placed += 1

    if "sight blockers" in mechanics:
        for _ in range(rng.choice([2, 3, 4])):
            room = rng.choice(others)
            at = spots.point(room, 1.4, 1.6)
            if at:
                size = rng.choice([0.8, 1.2, 1.6])
                stage.crate(at[0], at[1], size)
                spots.taken.append((at[0], at[1], size))
    if "loot box" in mechanics:
        for _ in range(rng.choice([1, 2])):
            at = spots.point(rng.choice(others), 1.2, 1.2)
            if at:
                stage.loot_box(*at)
                spots.taken.append((at[0], at[1], 1.2))
        coin = spots.point(home, 0.8, 0.8)
        if coin:
            stage.coins([(coin[0] + dx, coin[1]) for dx in (-0.6, 0, 0.6)
                         if home.inside(coin[0] + dx, coin[1], 0.6)])
    return stage.document()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--difficulty", type=float, required=True, help="1 (easy) to 10 (hard)")
    parser.add_argument("--plan", default="split", help="the rooms: " + ", ".join(PLANS))
    parser.add_argument("--mechanics", default="",
                        help="comma-separated, of: " + ", ".join(MECHANICS))
    parser.add_argument("--name", default="Level_1", help="the stage root's name")
    parser.add_argument("--crew", type=int, help="this many crewmates instead of the difficulty's"
                        " (the floor grows with them; tools/budgets.sh measures 30)")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if not 1 <= args.difficulty <= 10:
        parser.error("--difficulty runs from 1 to 10")
    if args.crew is not None and not 1 <= args.crew <= 60:
        parser.error("--crew runs from 1 to 60")
    if args.plan not in PLANS:
        parser.error("--plan is one of " + ", ".join(PLANS))
    mechanics = [m.strip() for m in args.mechanics.split(",") if m.strip()]
    unknown = [m for m in mechanics if m not in MECHANICS]
    if unknown:
        parser.error("unknown mechanics: " + ", ".join(unknown))
    try:
        write(make(args.seed, args.difficulty, args.name, args.plan, mechanics, args.crew),
              args.out)
    except OSError as e:
        parser.error("cannot write %s: %s" % (args.out, e.strerror))


if __name__ == "__main__":
    main()
