#!/usr/bin/env python3
"""Plays stage templates with the autoplay bot, headless (a shipped level as that level, any other
file through --stage), and prints one row per level: won or
lost, the attempts it took (up to three, each a fresh run with the next seed), game seconds
from the start of play to the end, kills, alarms raised, and the closest the imposter came to
a living crewmate's cone (metres outside its sight; negative: it stood inside). A template
the game refuses (it does not load, or its load-time check finds no imposter, no floor, no
goal, a character off the navigation mesh, a goal the imposter cannot walk to, or a manhole
without a partner) is a FAULT row with the file and the game's reason. Exits 1 when any level
is not won.

    python3 tools/levels/validate.py --game build/app/silent-station            # every level
    python3 tools/levels/validate.py --game ... assets/StageLevel/Level_3.prefab.json
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
ATTEMPTS = 3
SECONDS = 90


# The game's one line for a template that fails its load-time check.
STAGE_FAULT = re.compile(r"The stage template (.+?) (?:cannot be played|plays with faults) "
                         r"\((.*)\)")


def stage_fault(log_lines):
    """The reason the game gave for refusing or faulting the template, if it did."""
    for line in log_lines:
        m = STAGE_FAULT.search(line)
        if m:
            return m.group(2)
    return None


def logged_errors(data):
    """The error lines of a run's logs in its data folder."""
    errors = []
    log = os.path.join(data, "log.txt")
    for name in glob.glob(os.path.join(data, "*.log")) + ([log] if os.path.exists(log) else []):
        with open(name) as f:
            errors += [line.strip() for line in f if "[error]" in line]
    return errors


def stage_args(path):
    """How a run plays the template: a shipped level as that level (`--level N`), since a
    level's number changes play (from level 20 on a death makes no sound), any other file
    through `--stage`."""
    shipped = os.path.realpath(os.path.join(ASSETS, "StageLevel"))
    if os.path.dirname(os.path.realpath(path)) == shipped and level_number(path):
        return ["--level", str(level_number(path))]
    return ["--stage", path]


def run_headless(game, path, bot_args, seconds, workdir):
    """One headless run of a template by the bot in a fresh data folder (saved progress changes
    play): (the game's reason when it refused the template, else None; the run's events; its
    data folder)."""
    data = tempfile.mkdtemp(dir=workdir)
    events = os.path.join(data, "events.jsonl")
    run = subprocess.run([game, "--headless"] + list(bot_args) + stage_args(path) + [
        "--seconds", str(seconds), "--data-dir", data, "--events", events],
        capture_output=True, text=True)
    if run.returncode != 0:
        last = (run.stderr.strip().splitlines() or ["exit %d" % run.returncode])[-1]
        return last.removeprefix("[error] "), [], data
    with open(events) as f:
        return None, [json.loads(line) for line in f], data


def first_attempt(events):
    """How the first attempt of a run went: ended, won, seconds from the start of play to its
    end, kills, alarms raised and the imposter's deaths before it ended, and the closest the
    bot came to a living crewmate's cone."""
    result = {"ended": False, "won": False, "seconds": None, "kills": 0, "alarms": 0,
              "trap_deaths": 0, "closest": None}
    start = None
    for e in events:
        kind = e["event"]
        if kind == "bot" and "closest" in e:
            result["closest"] = e["closest"]  # the bot's word on the first attempt's end
            break
        if result["ended"]:
            continue
        if kind == "play_started" and start is None:
            start = e["time"]
        elif kind == "alarm_started":
            result["alarms"] += 1
        elif kind == "imposter_died":
            result["trap_deaths"] += 1
        elif kind == "level_ended":
            result.update(ended=True, won=e["completed"], kills=e["kills"],
                          seconds=e["time"] - (start or 0))
    return result


def play(game, path, seed, workdir):
    refused, events, data = run_headless(game, path, ["--bot", "--seed", str(seed)], SECONDS,
                                         workdir)
    if refused:
        return {"fault": refused}
    result = first_attempt(events)
    result["errors"] = logged_errors(data)
    fault = stage_fault(result["errors"])
    if fault:
        result["fault"] = fault
    elif not result["ended"]:
        result["fault"] = "the level did not end in %d s of play" % SECONDS
    return result


def level_number(path):
    m = re.search(r"Level_(\d+)", os.path.basename(path))
    return int(m.group(1)) if m else 0


def check_game(parser, game):
    """Stops with the usage and a message unless `game` is a program this user can run."""
    if not (os.path.isfile(game) and os.access(game, os.X_OK)):
        parser.error("--game %s is not a program that can be run (build the game first)" % game)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True, help="the silent-station program")
    parser.add_argument("templates", nargs="*", help="default: every shipped level")
    args = parser.parse_args()
    check_game(parser, args.game)
    templates = args.templates or sorted(
        glob.glob(os.path.join(ASSETS, "StageLevel", "Level_*.prefab.json")), key=level_number)
    print("%-22s %-5s %8s %8s %6s %7s %8s" % ("level", "won", "attempts", "seconds", "kills",
                                              "alarms", "closest"))
    failures = 0
    with tempfile.TemporaryDirectory() as workdir:
        for path in templates:
            name = os.path.basename(path).replace(".prefab.json", "")
            fault = None
            outcome = None
            attempts = 0
            while fault is None and attempts < ATTEMPTS:
                attempts += 1
                outcome = play(args.game, path, attempts, workdir)
                fault = outcome.get("fault")
                if fault or outcome["won"]:
                    break
            if fault:
                failures += 1
                print("%-22s FAULT %s: %s" % (name, path, fault))
                continue
            won = outcome["won"]
            failures += 0 if won else 1
            closest = "-" if outcome["closest"] is None else "%.2f" % outcome["closest"]
            print("%-22s %-5s %8d %8.1f %6d %7d %8s" % (name, "yes" if won else "no", attempts,
                                                        outcome["seconds"], outcome["kills"],
                                                        outcome["alarms"], closest))
            for error in outcome["errors"][:3]:
                print("    log: %s" % error)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
