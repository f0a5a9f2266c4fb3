#!/usr/bin/env python3
"""Plays damaged copies of the shipped stage templates and wants every run to end well: each
copy has one number of one template set to 0, -1, 1e9 or NaN (or, per template and value, every
number at once but the ids and references that hold the file together), and is played headless twice, once alone and once with the autoplay bot, for a
few seconds of game time each. A run must exit 0 (played) or 2 (refused, with its reason) within
its wall-clock time and memory; anything else (a crash, another exit, a hang, memory exhausted)
is a failure, printed with the mutation so it can be played again. Exits 1 on any failure.

    python3 tools/levels/mutate.py --game build/app/silent-station               # every number
    python3 tools/levels/mutate.py --game ... --sample 150 --seed 1                # a fixed sample
    python3 tools/levels/mutate.py --game ... assets/StageLevel/Level_3.prefab.json

The templates are every Level_N of assets/StageLevel unless named. The summary line reads
"runs R: refused F, played P, failed X, over time T".
"""
import argparse
import concurrent.futures
import glob
import json
import os
import random
import re
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
VALUES = [0, -1, 1e9, "NaN"]  # "NaN" is how template files spell a float's NaN
GAME_SECONDS = 15
MEMORY_BYTES = 4 << 30  # a run past this is out of memory, not merely slow


def level_number(path):
    m = re.search(r"Level_(\d+)", os.path.basename(path))
    return int(m.group(1)) if m else 0


STRUCTURE = {"id", "parent", "ref"}


def number_places(node, place=(), values_only=False):
    """The place (a tuple of keys and indexes) of every number in the parsed file; with
    values_only, of those that are not ids or references."""
    if isinstance(node, bool):
        return
    if isinstance(node, (int, float)):
        yield place
    elif isinstance(node, dict):
        for key, value in node.items():
            if not (values_only and key in STRUCTURE):
                yield from number_places(value, place + (key,), values_only)
    elif isinstance(node, list):
        for index, value in enumerate(node):
            yield from number_places(value, place + (index,), values_only)


def set_at(node, place, value):
    for key in place[:-1]:
        node = node[key]
    node[place[-1]] = value


def mutations(templates):
    """(template, place or None for every number, value) for every mutation of the templates."""
    for path in templates:
        with open(path) as f:
            places = list(number_places(json.load(f)))
        for value in VALUES:
            yield (path, None, value)
            for place in places:
                yield (path, place, value)


def mutated_text(path, place, value):
    with open(path) as f:
        doc = json.load(f)
    for p in [place] if place is not None else list(number_places(doc, values_only=True)):
        set_at(doc, p, value)
    return json.dumps(doc)


def describe(mutation):
    path, place, value = mutation
    where = "every value" if place is None else "".join(
        "[%d]" % p if isinstance(p, int) else ".%s" % p for p in place)
    return "%s %s = %s" % (os.path.basename(path), where, json.dumps(value))


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_BYTES, MEMORY_BYTES))


def run_one(game, mutation, workdir, timeout, index):
    """Both runs of one mutation: a list of (kind, outcome, seconds, detail)."""
    folder = os.path.join(workdir, str(index))
    os.makedirs(folder)
    stage = os.path.join(folder, "stage.prefab.json")
    with open(stage, "w") as f:
        f.write(mutated_text(*mutation))
    results = []
    for kind, extra in (("game", []), ("bot", ["--bot"])):
        command = [game, "--headless", "--seed", "1", "--seconds", str(GAME_SECONDS), "--stage",
                   stage, "--data-dir", os.path.join(folder, kind)] + extra
        start = time.monotonic()
        try:
            run = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                                 preexec_fn=limit_memory)
            seconds = time.monotonic() - start
            outcome = {0: "played", 2: "refused"}.get(run.returncode, "failed")
            lines = (run.stderr.strip().splitlines() or ["exit %d" % run.returncode])
            detail = "exit %d: %s" % (run.returncode, lines[-1][:300])
        except subprocess.TimeoutExpired:
            seconds = time.monotonic() - start
            outcome, detail = "over time", "still running after %d s" % timeout
        results.append((kind, outcome, seconds, detail))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True, help="the silent-station program")
    parser.add_argument("--sample", type=int, default=0,
                        help="play this many mutations, drawn with --seed (default: all)")
    parser.add_argument("--seed", type=int, default=1, help="the sample's seed (default 1)")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1),
                        help="runs at the same time (default: up to 8)")
    parser.add_argument("--timeout", type=float, default=60,
                        help="wall-clock seconds a run may take (default 60)")
    parser.add_argument("templates", nargs="*", help="default: every shipped level")
    args = parser.parse_args()
    if not (os.path.isfile(args.game) and os.access(args.game, os.X_OK)):
        parser.error("--game %s is not a program that can be run (build the game first)" %
                     args.game)
    templates = args.templates or sorted(
        glob.glob(os.path.join(ASSETS, "StageLevel", "Level_*.prefab.json")), key=level_number)
    chosen = list(mutations(templates))
    if args.sample and args.sample < len(chosen):
        chosen = random.Random(args.seed).sample(chosen, args.sample)
    counts = {"played": 0, "refused": 0, "failed": 0, "over time": 0}
    slowest = 0.0
    with tempfile.TemporaryDirectory(prefix="mutate-") as workdir, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(run_one, args.game, m, workdir, args.timeout, i): m
                   for i, m in enumerate(chosen)}
        for future in concurrent.futures.as_completed(futures):
            for kind, outcome, seconds, detail in future.result():
                counts[outcome] += 1
                slowest = max(slowest, seconds)
                if outcome in ("failed", "over time"):
                    print("%s (%s run): %s, %s" % (describe(futures[future]), kind, outcome,
                                                   detail), flush=True)
    runs = sum(counts.values())
    print("mutations %d of %d templates; runs %d: refused %d, played %d, failed %d, over time %d;"
          " slowest %.1f s" % (len(chosen), len(templates), runs, counts["refused"],
                               counts["played"], counts["failed"], counts["over time"], slowest))
    return 1 if counts["failed"] or counts["over time"] else 0


if __name__ == "__main__":
    sys.exit(main())
