#!/usr/bin/env python3
"""Fails when the code leaves its layers: a core folder that includes Qt, a folder that includes a
higher one, or two files (or folders) that include each other, directly or round a cycle."""
import re
import sys
from pathlib import Path

# Each folder of src/ and what it may include besides itself, lowest first.
LAYERS = {
    "base": [],
    "platform": ["base"],
    "formats": ["base"],
    "library": ["base", "formats", "platform"],
    "logger": ["base", "formats", "library", "platform"],
    "processing": ["base", "formats", "library", "platform"],
    "calc": ["base", "formats", "library", "platform", "processing"],
    "graphs": ["base", "formats", "library", "platform", "processing", "calc"],
    "reports": ["base", "formats", "library", "platform", "processing", "calc", "graphs"],
    "specs": ["base", "formats", "library", "platform", "logger", "processing", "calc"],
    "app": ["base", "formats", "library", "platform", "logger", "processing", "calc", "graphs",
            "reports", "specs"],
    "cli": ["base", "formats", "library", "platform", "logger", "processing", "calc", "graphs",
            "reports", "specs", "app"],
}
# Folders where Qt is at home; they may also include the screens of the layers they may include.
QT_PARTS = ("screens", "qt")
QT_INCLUDE = re.compile(r"^Q[A-Za-z]*(/|$)|^Qt")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def part_of(rel):
    """(layer, is a Qt part) of a path under src/."""
    parts = rel.parts
    return parts[0], any(p in QT_PARTS for p in parts[1:-1])


def main(src):
    src = Path(src)
    problems = []
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".hpp", ".h"):
            continue
        rel = path.relative_to(src)
        layer, qt_part = part_of(rel)
        if layer == "main":
            continue
        allowed = LAYERS.get(layer)
        if allowed is None:
            problems.append(f"{rel}: folder src/{layer} has no place in the layers")
            continue
        edges = graph.setdefault(str(rel), set())
        for line in path.read_text(encoding="utf-8").splitlines():
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if kind == "<":
                if QT_INCLUDE.match(target) and not qt_part:
                    problems.append(f"{rel}: includes Qt <{target}> outside a screens or qt folder")
                continue
            tpath = Path(target)
            tlayer, tqt = part_of(tpath)
            if tlayer not in LAYERS:
                problems.append(f"{rel}: includes \"{target}\", which is in no layer")
                continue
            if tlayer != layer and tlayer not in allowed:
                problems.append(f"{rel}: src/{layer} may not include \"{target}\" (src/{tlayer})")
            if tqt and not qt_part:
                problems.append(f"{rel}: plain C++ includes the Qt part \"{target}\"")
            edges.add(str(tpath))
    problems += cycles(graph)
    for p in problems:
        print(p)
    return 1 if problems else 0


def cycles(graph):
    """Include cycles between files, seen through each file's header and source as one unit."""
    unit = lambda f: f.rsplit(".", 1)[0]
    units = {}
    for f, targets in graph.items():
        units.setdefault(unit(f), set()).update(unit(t) for t in targets if unit(t) != unit(f))
    found, state = [], {}

    def visit(u, stack):
        state[u] = 1
        stack.append(u)
        for v in sorted(units.get(u, ())):
            if state.get(v) == 1:
                found.append("include cycle: " + " -> ".join(stack[stack.index(v):] + [v]))
            elif v not in state:
                visit(v, stack)
        stack.pop()
        state[u] = 2

    for u in sorted(units):
        if u not in state:
            visit(u, [])
    return found


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "src"))
