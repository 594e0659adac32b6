#!/usr/bin/env python3
"""Checks that every #include of the program's sources follows an edge of
scripts/layers.txt: each folder may include only the folders its row names,
and rows name only folders above them, so the folders form one-way layers.
The tests and benchmarks sit above everything and are not checked.
Prints each include that breaks the table and exits 1; prints the folder
graph with --graph.

With --links it checks the build too: it configures the program's targets
into a temporary folder (cmake --graphviz, without tests and benchmarks) and
fails unless each row's library links exactly the folders of its row and
every edge of the table is used by an include; --links --graph prints the
link graph in the same form as the include graph. --cmake=PATH names the
cmake to run."""

import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "scripts", "layers.txt")
SKIPPED = ("tests", "bench", "scripts", "cmake")
SPLIT = ("platform", "gallery")  # their subfolders are rows of their own
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINK = re.compile(r"// (\S+) -> (\S+)$")
PROGRAMS = {"mosaikum": "apps", "mailorix": "apps", "metafile_drawer": "apps"}  # the programs apps builds


def folder(path):
    parts = path.split("/")
    if parts[0] in SPLIT and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def read_table():
    """The rows in order; an indented line goes on with the row above it."""
    lines = []
    for number, line in enumerate(open(TABLE, encoding="utf-8"), 1):
        text = line.split("#", 1)[0].rstrip()
        if not text.strip():
            continue
        if text[0].isspace() and lines:
            lines[-1][1] += " " + text.strip()
        else:
            lines.append([number, text.strip()])
    rows = {}
    for number, line in lines:
        name, _, below = line.partition(":")
        name = name.strip()
        allowed = set(below.split())
        unknown = allowed - rows.keys()
        if unknown:
            sys.exit(f"{TABLE}:{number}: {name} may include only rows above it, not {' '.join(sorted(unknown))}")
        rows[name] = allowed
    return rows


def includes():
    for top in sorted(os.listdir(ROOT)):
        if top in SKIPPED or top.startswith((".", "build")) or not os.path.isdir(os.path.join(ROOT, top)):
            continue
        for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp", ".c")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), ROOT).replace(os.sep, "/")
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match:
                            yield path, number, match.group(1)


def link_graph(rows, cmake):
    """Folder to the folders its targets link, read from CMake's own graph."""
    with tempfile.TemporaryDirectory() as build:
        dot = os.path.join(build, "targets.dot")
        subprocess.run([cmake, "-S", ROOT, "-B", build, "-G", "Ninja", "-DMOSAIKUM_TESTS=OFF",
                        "-DMOSAIKUM_BENCH=OFF", f"--graphviz={dot}"], check=True, stdout=subprocess.DEVNULL)
        edges = [LINK.search(line) for line in open(dot, encoding="utf-8")]
        folders = {name.replace("/", "_"): name for name in rows}
        folders.update(PROGRAMS)
        graph = {}
        for edge in filter(None, edges):
            source, target = (folders.get(name) for name in edge.groups())
            if source and target and source != target:
                graph.setdefault(source, set()).add(target)
        return graph


def link_faults(rows, includes_graph, links):
    faults = []
    for row in rows:
        for missing in sorted(rows[row] - links.get(row, set())):
            faults.append(f"{row} may include {missing} but does not link it")
        for extra in sorted(links.get(row, set()) - rows[row]):
            faults.append(f"{row} links {extra}, which its row does not name")
        for unused in sorted(rows[row] - includes_graph.get(row, set())):
            faults.append(f"{row} names {unused} in its row, but no file of it includes one")
    return faults


def main():
    rows = read_table()
    graph = {}
    faults = []
    for path, number, included in includes():
        source, target = folder(path), folder(included)
        if source not in rows:
            faults.append(f"{path}: the folder {source} has no row in scripts/layers.txt")
            rows[source] = set()
        if source == target:
            continue
        graph.setdefault(source, set()).add(target)
        if target not in rows[source]:
            faults.append(f"{path}:{number}: {source} may not include {included}")
    arguments = sys.argv[1:]
    if "--links" in arguments:
        cmake = next((a.split("=", 1)[1] for a in arguments if a.startswith("--cmake=")), "cmake")
        links = link_graph(rows, cmake)
        faults += link_faults(rows, graph, links)
        graph = links
    if "--graph" in arguments:
        for source in sorted(graph):
            print(f"{source} -> {', '.join(sorted(graph[source]))}")
    for fault in faults:
        print(fault)
    if faults:
        print("Include a lower layer, move the code to the folder it belongs in, or change scripts/layers.txt"
              " (and the link libraries in the folder's CMakeLists.txt).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
