#!/usr/bin/env python3
"""Measures how hard each stage template plays: the autoplay bot plays it headless with N seeds
at three skills (0.2, 0.6 and 1.0, see --bot-skill) in a fresh data folder each time, and the
waiting player (--bot-skill idle) plays the first levels. One row per level: its mechanics and,
per skill, the first-attempt win rate, the median seconds of a won attempt, the alarms and the
imposter's deaths by trap per attempt. Then the curve is checked:
  - the waiting player never loses levels 1 to 5 within 20 s of play;
  - skill 1.0 wins every level in at least 95 % of its seeds (every level is fair);
  - skill 0.2 wins at least 90 % of levels 1 to 10 (on average), and its win rate falls, with
    easier breathers on the way, to 30 to 60 % over the last ten levels;
  - no two neighbouring levels play the same: their rooms or their mechanics differ.
Exits 1 when a check fails. With --docs, writes the table (difficulty.md) and the plot
(difficulty.png, win rate per level at each skill) into that folder.

    nice python3 tools/levels/difficulty.py --game build/app/silent-station --seeds 20 --docs docs
    python3 tools/levels/difficulty.py --game ... --seeds 3 assets/StageLevel/Level_2.prefab.json
"""
import argparse
import concurrent.futures
import glob
import os
import statistics
import sys
import tempfile
import time

import stage_facts
import validate

SKILLS = ("0.2", "0.6", "1.0")
SECONDS = 90          # of game time, for the first attempt to end
IDLE_LEVELS = 5       # the waiting player plays these
IDLE_SECONDS = 20     # and must not lose within this much play
FAIR = 0.95           # skill 1.0's least win rate on any level
EASY_START = 0.9      # skill 0.2's least mean win rate over levels 1 to 10
HARD_END = (0.3, 0.6) # skill 0.2's mean win rate over the last ten levels
BREATHER = 0.15       # a rise of skill 0.2's win rate over its neighbour that eases the climb


def play(game, path, skill, seed, workdir):
    """The first attempt of one run: won (or None when it did not end), seconds of play to
    its end, alarms raised and the imposter's deaths by trap before it ended, and the fault
    the game's load-time check found in the template, if any."""
    seconds = IDLE_SECONDS + 10 if skill == "idle" else SECONDS
    refused, events, data = validate.run_headless(
        game, path, ["--bot-skill", skill, "--seed", str(seed)], seconds, workdir)
    if refused:
        raise RuntimeError("%s: %s" % (path, refused))
    result = validate.first_attempt(events)
    result["fault"] = validate.stage_fault(validate.logged_errors(data))
    if not result["ended"]:
        result["won"] = None
    return result


class Level:
    def __init__(self, path):
        self.path = path
        self.number = validate.level_number(path)
        doc = stage_facts.load(path)
        self.mechanics = stage_facts.mechanics(doc)
        self.layout = stage_facts.layout(doc)
        self.crew = len(stage_facts.crew(doc))
        self.runs = {}  # skill -> [result]

    def rate(self, skill):
        runs = self.runs.get(skill, [])
        return sum(1 for r in runs if r["won"]) / len(runs) if runs else None

    def median_seconds(self, skill):
        won = [r["seconds"] for r in self.runs.get(skill, []) if r["won"]]
        return statistics.median(won) if won else None

    def per_run(self, skill, key):
        runs = self.runs.get(skill, [])
        return sum(r[key] for r in runs) / len(runs) if runs else 0

    def idle_loss(self):
        """Seconds of play to the waiting player's earliest loss, or None."""
        losses = [r["seconds"] for r in self.runs.get("idle", [])
                  if r["won"] is False and r["seconds"] <= IDLE_SECONDS]
        return min(losses) if losses else None


def measure(game, levels, seeds, jobs):
    with tempfile.TemporaryDirectory(prefix="difficulty-") as workdir, \
            concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        work = {}
        for level in levels:
            skills = SKILLS + (("idle",) if 1 <= level.number <= IDLE_LEVELS else ())
            for skill in skills:
                for seed in range(1, seeds + 1):
                    work[pool.submit(play, game, level.path, skill, seed, workdir)] = (level, skill)
        for done in concurrent.futures.as_completed(work):
            level, skill = work[done]
            level.runs.setdefault(skill, []).append(done.result())


def checks(levels):
    """(passed, text) for each rule of the curve that the measured levels reach."""
    out = []
    idle = [lv for lv in levels if "idle" in lv.runs]
    if idle:
        lost = ["%d (at %.1f s)" % (lv.number, lv.idle_loss()) for lv in idle if lv.idle_loss()]
        out.append((not lost, "waiting player never loses levels 1-%d within %d s" %
                    (IDLE_LEVELS, IDLE_SECONDS) + (": lost %s" % ", ".join(lost) if lost else "")))
    faulty = sorted({"%d (%s)" % (lv.number, r["fault"]) for lv in levels
                     for runs in lv.runs.values() for r in runs if r["fault"]})
    out.append((not faulty, "every template passes the game's check" +
                (": not %s" % ", ".join(faulty) if faulty else "")))
    unfair = ["%d (%.0f %%)" % (lv.number, 100 * lv.rate("1.0")) for lv in levels
              if lv.rate("1.0") < FAIR]
    out.append((not unfair, "skill 1.0 wins every level in >= %.0f %% of seeds" % (100 * FAIR) +
                (": not %s" % ", ".join(unfair) if unfair else "")))
    start = [lv.rate("0.2") for lv in levels if lv.number <= 10]
    if start:
        mean = statistics.mean(start)
        out.append((mean >= EASY_START, "skill 0.2 wins %.0f %% of levels 1-10 (>= %.0f %%)" %
                    (100 * mean, 100 * EASY_START)))
    if len(levels) >= 30:
        end = statistics.mean(lv.rate("0.2") for lv in levels[-10:])
        out.append((HARD_END[0] <= end <= HARD_END[1],
                    "skill 0.2 wins %.0f %% of the last ten levels (%.0f to %.0f %%)" %
                    (100 * end, 100 * HARD_END[0], 100 * HARD_END[1])))
        rates = [lv.rate("0.2") for lv in levels if lv.number > 10]
        breathers = sum(1 for a, b in zip(rates, rates[1:]) if b - a >= BREATHER)
        falls = statistics.mean(rates[:10]) > statistics.mean(rates[-10:])
        out.append((falls and breathers >= len(rates) // 8,
                    "skill 0.2 falls from level 11 on with %d breathers (>= %d)" %
                    (breathers, len(rates) // 8)))
    same = ["%d-%d" % (a.number, b.number) for a, b in zip(levels, levels[1:])
            if b.number == a.number + 1 and a.layout == b.layout and a.mechanics == b.mechanics]
    out.append((not same, "neighbouring levels differ in rooms or mechanics" +
                (": not %s" % ", ".join(same) if same else "")))
    return out


def percent(rate):
    return "-" if rate is None else "%.0f" % (100 * rate)


def table(levels):
    head = "| level | crew | mechanics | " + " | ".join(
        "win %% at %s | median s | alarms | trap deaths" % s for s in SKILLS) + " |"
    rows = [head, "|" + "---|" * (3 + 4 * len(SKILLS))]
    for lv in levels:
        cells = [str(lv.number), str(lv.crew), ", ".join(lv.mechanics) or "one room"]
        for s in SKILLS:
            median = lv.median_seconds(s)
            cells += [percent(lv.rate(s)), "-" if median is None else "%.1f" % median,
                      "%.2f" % lv.per_run(s, "alarms"), "%.2f" % lv.per_run(s, "trap_deaths")]
        rows.append("| " + " | ".join(cells) + " |")
    return "\n".join(rows)


def plot(levels, path):
    try:
        import matplotlib
    except ImportError:
        sys.exit("difficulty.py: the plot needs matplotlib (Debian's python3-matplotlib, which "
                 "tools/setup.sh installs for /usr/bin/python3)")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(10, 4), dpi=100)
    numbers = [lv.number for lv in levels]
    for skill, colour in zip(SKILLS, ("#FF4D5E", "#FFB020", "#3FCB74")):
        ax.plot(numbers, [100 * lv.rate(skill) for lv in levels], marker="o", markersize=3,
                color=colour, label="skill %s" % skill)
    ax.set_xlabel("level")
    ax.set_ylabel("first-attempt win rate (%)")
    ax.set_ylim(-5, 105)
    ax.set_xlim(0.5, max(numbers) + 0.5)
    ax.grid(alpha=0.3)
    ax.legend(loc="lower left")
    ax.set_title("Win rate per level at three skills of the autoplay bot")
    fig.tight_layout()
    fig.savefig(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", required=True, help="the silent-station program")
    parser.add_argument("--seeds", type=int, default=20, help="seeds per level and skill")
    parser.add_argument("--jobs", type=int, default=8, help="games played at once")
    parser.add_argument("--docs", help="write difficulty.md and difficulty.png here")
    parser.add_argument("templates", nargs="*", help="default: every shipped level")
    args = parser.parse_args()
    validate.check_game(parser, args.game)
    if args.seeds < 1 or args.jobs < 1:
        parser.error("--seeds and --jobs take a whole number from 1")
    paths = args.templates or glob.glob(os.path.join(validate.ASSETS, "StageLevel",
                                                     "Level_*.prefab.json"))
    try:
        levels = sorted((Level(p) for p in paths), key=lambda lv: lv.number)
    except (OSError, ValueError, KeyError, StopIteration) as e:
        parser.error("cannot read a stage template: %s" % e)
    began = time.monotonic()
    try:
        measure(args.game, levels, args.seeds, args.jobs)
    except RuntimeError as e:
        print("difficulty.py: %s" % e, file=sys.stderr)
        return 2
    took = time.monotonic() - began
    results = checks(levels)
    summary = ["- %s %s" % ("ok:  " if ok else "FAIL:", text) for ok, text in results]
    footer = "%d levels, %d seeds per skill, %d games, measured in %.0f s with %d at once" % (
        len(levels), args.seeds, sum(len(r) for lv in levels for r in lv.runs.values()), took,
        args.jobs)
    print(table(levels))
    print("\n".join(summary))
    print(footer)
    if args.docs:
        os.makedirs(args.docs, exist_ok=True)
        plot(levels, os.path.join(args.docs, "difficulty.png"))
        with open(os.path.join(args.docs, "difficulty.md"), "w") as f:
            f.write("# How hard each level plays\n\n"
                    "Made by `nice python3 tools/levels/difficulty.py --game "
                    "build/app/silent-station --seeds %d --docs docs` (%s).\n\n"
                    "![win rate per level](difficulty.png)\n\n%s\n\n%s\n"
                    % (args.seeds, footer, "\n".join(summary), table(levels)))
    return 0 if all(ok for ok, _ in results) else 1


if __name__ == "__main__":
    sys.exit(main())
