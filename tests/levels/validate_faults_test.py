#!/usr/bin/env python3
"""Runs the level validator on the stages of tests/game_flow/data/faults and expects a FAULT
row for each faulty one, naming the file and the reason the game gave, a won row for each that
only looks faulty (a goal walled off on foot but reached through manholes), and a failing exit.

    python3 tests/levels/validate_faults_test.py build/app/silent-station
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
VALIDATE = os.path.join(HERE, "..", "..", "tools", "levels", "validate.py")
FAULTS = os.path.normpath(os.path.join(HERE, "..", "game_flow", "data", "faults"))
EXPECTED = {
    "no_imposter": "no imposter",
    "no_floor": "the stage cannot be walked: no floor to walk on",
    "no_goal": "no goal: no crewmate or loot box to finish",
    "crew_off_mesh": 'crewmate "CrewMate_Out" stands off the navigation mesh',
    "walled_off": 'crewmate "CrewMate" cannot be reached; loot box "LootBox" cannot be reached',
    "lone_manhole": 'manhole "Manhole_A" has no partner of index 3',
    "no_stage_controller": "no object carries a SingleStageController",
    "unbounded": 'the stage cannot be played: "Task_Far" stands at (0, 1e+09, 0), outside',
}
WON = ["manhole_way_in"]


def main(game):
    files = {name: os.path.join(FAULTS, name + ".prefab.json") for name in list(EXPECTED) + WON}
    run = subprocess.run([sys.executable, VALIDATE, "--game", game] + list(files.values()),
                         capture_output=True, text=True)
    rows = {line.split()[0]: line for line in run.stdout.splitlines()[1:]
            if line and not line.startswith(" ")}
    failures = [] if run.returncode == 1 else ["the validator exited %d, not 1" % run.returncode]
    for name, reason in EXPECTED.items():
        row = rows.get(name, "(no row)")
        if not row.split()[1:2] == ["FAULT"] or ("%s: " % files[name]) not in row \
                or reason not in row:
            failures.append("%s: expected FAULT %s: ...%s, got: %s" % (name, files[name], reason,
                                                                       row))
    for name in WON:
        row = rows.get(name, "(no row)")
        if row.split()[1:2] != ["yes"]:
            failures.append("%s: expected a won row, got: %s" % (name, row))
    print(run.stdout, end="")
    for failure in failures:
        print("FAILED " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
