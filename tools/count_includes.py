#!/usr/bin/env python3
"""Counts the include arrows of src/ that work against its layering:

    tools/count_includes.py [--check] [SRC_DIR]

A module is a header and its source (app/run/run.h and run.cpp).  Module
A includes B when a file of A includes a header of B.

- Mutual includes: pairs of modules that include each other.
- Arrows on cycles: inside each folder, its children (sub-folders and the
  modules directly in it) include one another; an arrow between two
  children that lies on a cycle among them means no order of the children
  puts every arrow downward.
- Arrows that climb back up: the fewest of those arrows that point upward
  in the best order of the children (the smallest set whose removal leaves
  no cycle; exact for cycles of up to eight children).

Prints the lists and their counts; ends with status 0, or with --check
status 1 when there is a mutual include or an arrow on a cycle.
"""
from __future__ import annotations

import re
import sys
from collections import defaultdict
from itertools import permutations
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_graph(src: Path) -> dict[str, set[str]]:
    """Module -> the modules it includes (paths below src, no extension)."""
    graph: dict[str, set[str]] = defaultdict(set)
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        module = str(path.relative_to(src).with_suffix(""))
        graph[module]
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            if (src / target).is_file():
                included = str(Path(target).with_suffix(""))
                if included != module:
                    graph[module].add(included)
    return graph


def strongly_connected(nodes: set[str], edges: dict[str, set[str]]) -> dict[str, int]:
    """Tarjan's algorithm: node -> the number of its component."""
    index: dict[str, int] = {}
    low: dict[str, int] = {}
    stack: list[str] = []
    on_stack: set[str] = set()
    component: dict[str, int] = {}

    def visit(node: str) -> None:
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in edges.get(node, ()):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component[member] = node_count[0]
                if member == node:
                    break
            node_count[0] += 1

    node_count = [0]
    sys.setrecursionlimit(10000)
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return component


def child_of(folder: str, module: str) -> str | None:
    """The child of folder that holds module, or None when outside it."""
    prefix = folder + "/" if folder else ""
    if not module.startswith(prefix):
        return None
    return prefix + module[len(prefix):].split("/")[0]


def fewest_upward(members: list[str], arrows: set[tuple[str, str]]) -> list[tuple[str, str]]:
    """The arrows among members that point upward in the order that has the
    fewest of them (bottom first)."""
    orders = permutations(members) if len(members) <= 8 else [tuple(sorted(members))]
    best: list[tuple[str, str]] | None = None
    for order in orders:
        height = {member: n for n, member in enumerate(order)}
        upward = [(a, b) for a, b in arrows if height[a] < height[b]]
        if best is None or len(upward) < len(best):
            best = upward
    return sorted(best or [])


def cycle_arrows(graph: dict[str, set[str]]) -> list[tuple[str, str, str]]:
    folders = {""}
    for module in list(graph):
        parts = module.split("/")
        folders.update("/".join(parts[:n]) for n in range(1, len(parts)))
    found = []
    for folder in sorted(folders):
        edges: dict[str, set[str]] = defaultdict(set)
        for module, targets in graph.items():
            source = child_of(folder, module)
            for target in targets:
                destination = child_of(folder, target)
                if source and destination and source != destination:
                    edges[source].add(destination)
        nodes = set(edges) | {d for ds in edges.values() for d in ds}
        component = strongly_connected(nodes, edges)
        for source in sorted(edges):
            for destination in sorted(edges[source]):
                if component[source] == component[destination]:
                    found.append((folder or ".", source, destination))
    return found


def upward_arrows(cycled: list[tuple[str, str, str]]) -> list[tuple[str, str, str]]:
    """From the arrows on cycles, the fewest that climb, folder by folder."""
    by_folder: dict[str, set[tuple[str, str]]] = defaultdict(set)
    for folder, source, destination in cycled:
        by_folder[folder].add((source, destination))
    found = []
    for folder, arrows in sorted(by_folder.items()):
        members = sorted({m for arrow in arrows for m in arrow})
        found += [(folder, a, b) for a, b in fewest_upward(members, arrows)]
    return found


def main(argv: list[str]) -> int:
    arguments = argv[1:]
    if arguments and arguments[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    check = bool(arguments) and arguments[0] == "--check"
    if check:
        arguments = arguments[1:]
    src = Path(arguments[0] if arguments else Path(__file__).parent.parent / "src")
    graph = module_graph(src)
    mutual = sorted((a, b) for a in graph for b in graph[a] if a < b and a in graph.get(b, ()))
    cycled = cycle_arrows(graph)
    climbing = upward_arrows(cycled)
    print(f"mutual includes: {len(mutual)}")
    for a, b in mutual:
        print(f"  {a} <-> {b}")
    print(f"arrows on cycles inside folders: {len(cycled)}")
    for folder, source, destination in cycled:
        print(f"  in {folder}: {source} -> {destination}")
    print(f"arrows that climb back up inside folders: {len(climbing)}")
    for folder, source, destination in climbing:
        print(f"  in {folder}: {source} -> {destination}")
    return 1 if check and (mutual or cycled) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
