#!/usr/bin/env python3
"""Runs the level tools with wrong arguments and expects each to stop with exit 2 and a message
naming what is wrong, never a Python traceback.

    python3 tests/levels/tool_arguments_test.py
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.normpath(os.path.join(HERE, "..", "..", "tools", "levels"))
MISSING = "/nonexistent/silent-station"
CASES = [
    (["make_level.py", "--seed", "7", "--difficulty", "4", "--out", "/nonexistent/Level_3.json"],
     "cannot write /nonexistent/Level_3.json"),
    (["make_level.py", "--seed", "7", "--difficulty", "11", "--out", "/tmp/unused.json"],
     "--difficulty runs from 1 to 10"),
    (["validate.py", "--game", MISSING], "--game %s is not a program" % MISSING),
    (["ship_levels.py", "--game", MISSING, "--levels", "1-3"], "--game %s is not a program" % MISSING),
    (["difficulty.py", "--game", MISSING], "--game %s is not a program" % MISSING),
    (["difficulty.py", "--game", sys.executable, "--seeds", "0"], "--seeds and --jobs take"),
    (["difficulty.py", "--game", sys.executable, "/nonexistent.prefab.json"],
     "cannot read a stage template"),
    (["dress.py", "--game", MISSING, "/nonexistent.prefab.json"],
     "--game %s is not a program" % MISSING),
]


def main():
    failures = []
    for args, message in CASES:
        run = subprocess.run([sys.executable, os.path.join(TOOLS, args[0])] + args[1:],
                             capture_output=True, text=True)
        if run.returncode != 2 or message not in run.stderr or "Traceback" in run.stderr:
            failures.append("%s: expected exit 2 and \"%s\", got exit %d:\n%s"
                            % (" ".join(args), message, run.returncode, run.stderr))
    for failure in failures:
        print("FAILED " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
