#!/usr/bin/python3
"""Runs the resource generator into a temporary folder and compares what it
writes, byte for byte, with the committed files in resources/. Exit status 0
when they agree."""

import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "resources")
# Files in resources/ that the generator does not write.
HAND_WRITTEN = {"CMakeLists.txt", "ResourceTables.h", "ResourceTables.cpp"}


def main():
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(HERE, "generate_resources.py"), "--out", out], check=True)
        generated = set(os.listdir(out))
        committed = set(os.listdir(RESOURCES)) - HAND_WRITTEN
        problems = []
        for name in sorted(generated - committed):
            problems.append("not committed: " + name)
        for name in sorted(committed - generated):
            problems.append("committed but no longer generated: " + name)
        for name in sorted(generated & committed):
            if not filecmp.cmp(os.path.join(out, name), os.path.join(RESOURCES, name), shallow=False):
                problems.append("differs from the generator's output: " + name)
        for p in problems:
            print(p)
        print("%d generated files, %d problems" % (len(generated), len(problems)))
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
