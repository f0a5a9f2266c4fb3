#!/usr/bin/env python3
"""Writes the campaign's stages into assets/StageLevel (see campaign.py): levels 1 and 2 as laid
by hand, every other level from its entry through make_level.py, trying seeds until the stage
plays as its place asks: it holds the entry's mechanics, its rooms or mechanics differ from the
level before, the game's check finds no fault, the bot at its best (skill 1.0) wins the first
attempt of every trial seed, the waiting player survives 20 s of the first levels, and a
beginner (skill 0.2) wins about as often as the campaign's curve wants there. Of the seeds tried
the closest to that share is kept; when none plays fairly, the level is made one step easier,
then two.

    nice python3 tools/levels/ship_levels.py --game build/app/silent-station [--levels 3-9,22]
"""
import argparse
import concurrent.futures
import os
import sys
import tempfile

import campaign
import difficulty
import make_level
import stage_facts
import validate

TRIAL_SEEDS = 5
CANDIDATES = 16   # seeds of make_level tried per level, four at a time
CLOSE_ENOUGH = 0.2


def parse_levels(text):
    numbers = set()
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        numbers.update(range(int(lo), int(hi or lo) + 1))
    return sorted(numbers)


def trial(game, doc, number, workdir, pool):
    """The trial runs of one stage, played as its level (its file in place meanwhile):
    (fair and safe, beginner's win rate)."""
    path = os.path.join(validate.ASSETS, "StageLevel", "Level_%d.prefab.json" % number)
    make_level.write(doc, path)
    runs = [("1.0", seed) for seed in range(1, TRIAL_SEEDS + 1)] + \
        [("0.2", seed) for seed in range(1, TRIAL_SEEDS + 1)]
    if number <= campaign.IDLE_SAFE:
        runs += [("idle", seed) for seed in range(1, 4)]
    futures = {pool.submit(difficulty.play, game, path, skill, seed, workdir): skill
               for skill, seed in runs}
    results = [(futures[f], f.result()) for f in futures]
    fault = any(r["fault"] for _, r in results)
    fair = all(r["won"] for skill, r in results if skill == "1.0")
    safe = not any(r["won"] is False and r["seconds"] <= difficulty.IDLE_SECONDS
                   for skill, r in results if skill == "idle")
    beginner = [r["won"] for skill, r in results if skill == "0.2"]
    return (not fault and fair and safe), sum(1 for w in beginner if w) / len(beginner)


def fits(doc, number, plan, mechanics, before):
    found = stage_facts.mechanics(doc)
    wanted = set(mechanics) | ({"rooms"} if plan != "hall" else set())
    if not wanted <= set(found):
        return False
    return before is None or stage_facts.layout(doc) != stage_facts.layout(before) or \
        found != stage_facts.mechanics(before)


def ship(game, number, before, workdir, pool):
    name = "Level_%d" % number
    path = os.path.join(validate.ASSETS, "StageLevel", name + ".prefab.json")
    target = campaign.target_win_rate(number)
    if number in campaign.HAND_LAID:
        doc = campaign.HAND_LAID[number]()
        ok, rate = trial(game, doc, number, workdir, pool)
        make_level.write(doc, path)
        print("%s: laid by hand, %s, beginner wins %.0f %%" % (
            name, "fair" if ok else "NOT FAIR", 100 * rate), flush=True)
        return doc if ok else None
    plan, mechanics, wanted = campaign.entry(number)
    shipped = open(path).read() if os.path.exists(path) else None  # kept if nothing is fair
    best = None
    # Should no seed play fairly, the level is made a step easier, then another.
    for d in (wanted, max(1, wanted - 1), max(1, wanted - 2)):
        for first in range(1, CANDIDATES + 1, 4):
            docs = [(seed, make_level.make(seed, d, name, plan, mechanics))
                    for seed in range(first, first + 4)]
            for seed, doc in docs:
                if not fits(doc, number, plan, mechanics, before):
                    continue
                ok, rate = trial(game, doc, number, workdir, pool)
                if ok and (best is None or abs(rate - target) < abs(best[1] - target)):
                    best = (seed, rate, doc, d)
            if best and abs(best[1] - target) <= CLOSE_ENOUGH:
                break
        if best:
            break
    if best is None:
        print("%s: no seed of %s %s at difficulty %.1f or two steps easier plays fairly" % (
            name, plan, "+".join(mechanics) or "-", wanted), file=sys.stderr, flush=True)
        if shipped is not None:
            with open(path, "w") as f:
                f.write(shipped)
        return None
    seed, rate, doc, d = best
    make_level.write(doc, path)
    print("%s: %s %s, difficulty %.1f, seed %d, %d crew, beginner wins %.0f %% (wanted %.0f %%)"
          % (name, plan, "+".join(mechanics) or "-", d, seed, len(stage_facts.crew(doc)),
             100 * rate, 100 * target), flush=True)
    return doc


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--levels", default="1-%d" % campaign.COUNT,
                        help="which levels to make, as 1-5,9")
    parser.add_argument("--jobs", type=int, default=8, help="games played at once")
    args = parser.parse_args()
    validate.check_game(parser, args.game)
    try:
        numbers = parse_levels(args.levels)
    except ValueError:
        parser.error("--levels takes numbers and ranges, as 1-5,9")
    if not numbers or numbers[0] < 1 or numbers[-1] > campaign.COUNT:
        parser.error("--levels runs from 1 to %d" % campaign.COUNT)
    ok = True
    with tempfile.TemporaryDirectory() as workdir, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for number in numbers:
            before_path = os.path.join(validate.ASSETS, "StageLevel", "Level_%d.prefab.json" %
                                       (number - 1))
            before = stage_facts.load(before_path) if os.path.exists(before_path) else None
            ok &= ship(args.game, number, before, workdir, pool) is not None
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
