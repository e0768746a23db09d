#!/usr/bin/env python3
"""Checks tools/count_includes.py --check on small trees: it passes a tree
whose includes all go one way and fails one with a mutual include or with
folders that include each other.

Usage: count_includes_tests.py COUNT_INCLUDES_PY
"""
from __future__ import annotations

import subprocess
import sys
import tempfile
from pathlib import Path

# (what the tree shows, its files: path -> the headers it includes, the
# exit status, a line the output must hold)
CASES: list[tuple[str, dict[str, list[str]], int, str]] = [
    ("downward only",
     {"low/a.h": [], "low/a.cpp": ["low/a.h", "vector"], "high/b.cpp": ["low/a.h"]},
     0, "arrows that climb back up inside folders: 0"),
    ("two modules that include each other",
     {"room/a.h": [], "room/a.cpp": ["room/b.h"], "room/b.h": [], "room/b.cpp": ["room/a.h"]},
     1, "room/a <-> room/b"),
    ("a header that includes the module using it",
     {"room/a.h": ["room/b.h"], "room/b.h": [], "room/b.cpp": ["room/a.h"]},
     1, "room/a <-> room/b"),
    ("rooms that include each other through different modules",
     {"floor/low/a.h": [], "floor/low/a.cpp": ["floor/high/b.h"],
      "floor/high/b.h": [], "floor/high/c.cpp": ["floor/low/a.h"]},
     1, "in floor: floor/high -> floor/low"),
]


def run_case(tool: str, files: dict[str, list[str]]) -> subprocess.CompletedProcess[str]:
    with tempfile.TemporaryDirectory() as folder:
        src = Path(folder)
        for name, includes in files.items():
            path = src / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{header}"\n' for header in includes))
        return subprocess.run([sys.executable, tool, "--check", str(src)],
                              capture_output=True, text=True)


def main() -> int:
    tool = sys.argv[1]
    failures = 0
    for what, files, status, line in CASES:
        result = run_case(tool, files)
        if result.returncode != status or line not in [text.strip() for text in result.stdout.splitlines()]:
            failures += 1
            print(f"FAIL {what}: status {result.returncode}, wanted {status} and "
                  f"the line {line!r}:\n{result.stdout}{result.stderr}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
