#!/usr/bin/env python3
"""Writes the generated stages into assets/StageLevel: for each level number, a difficulty
that rises along the list, and the first seed whose stage has the crew that difficulty asks
for and is won by the bot (validate.py's run, up to three attempts). Level 1 is the lone
crewmate; levels 2 and 3 are the hand-made stages; 4 is the drawn-route level and 5 to 8
show the stage objects; generated levels run from 9.

    python3 tools/levels/ship_levels.py --game build/app/silent-station [--count 40] [--first 9]
"""
import argparse
import os
import sys
import tempfile

import make_level
import validate

FIRST_GENERATED = 9
MAX_SEEDS = 60


def crew_in(doc):
    return sum(1 for o in doc["objects"] if o.get("prefab") == "Characters/CrewMate")


def wanted_crew(difficulty):
    return 1 if difficulty <= 1 else min(8, 2 + int(difficulty * 0.65))


def ship(game, number, difficulty, workdir):
    name = "Level_%d" % number
    path = os.path.join(validate.ASSETS, "StageLevel", name + ".prefab.json")
    for seed in range(1, MAX_SEEDS + 1):
        doc = make_level.make(seed, difficulty, name)
        if crew_in(doc) < wanted_crew(difficulty) - (1 if difficulty > 6 else 0):
            continue
        trial = os.path.join(workdir, name + ".prefab.json")
        make_level.write(doc, trial)
        for attempt in range(1, validate.ATTEMPTS + 1):
            outcome = validate.play(game, trial, attempt, workdir)
            if outcome.get("fault"):
                break
            if outcome["won"]:
                make_level.write(doc, path)
                print("%s: difficulty %.1f, seed %d, %d crew" % (name, difficulty, seed,
                                                                   crew_in(doc)))
                return True
    print("%s: no seed of difficulty %.1f was won" % (name, difficulty), file=sys.stderr)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--count", type=int, default=40, help="how many generated levels")
    parser.add_argument("--first", type=int, default=FIRST_GENERATED,
                        help="the number of the first generated level")
    args = parser.parse_args()
    validate.check_game(parser, args.game)
    ok = True
    with tempfile.TemporaryDirectory() as workdir:
        ok &= ship(args.game, 1, 1, workdir)
        for k in range(args.count):
            difficulty = 1.5 + 8.5 * k / max(1, args.count - 1)
            ok &= ship(args.game, args.first + k, difficulty, workdir)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
