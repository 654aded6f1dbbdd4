#!/usr/bin/env python3
"""Draws the include graph between the folders of src/ and checks it against the layers.

A folder is a directory under src/ (engine, engine/sdl, levels/lines, ...). There is an edge
A -> B when a file in A has `#include "..."` naming a file in B; the name is looked up beside
the including file first, then under src/, as the compiler does. System headers (<...>) and
names found in neither place (generated headers) are no edges.

Each folder belongs to a layer. An edge must go to a lower layer; an edge within a layer (two
level kinds, two backends) or to a higher one fails the check, and so does any circle.

    tools/include_graph.py [SRC_DIR]       # print the graph, check it; exit 1 with every fault
    tools/include_graph.py --dot out.dot   # also write the graph for Graphviz
    tools/include_graph.py --list          # the edges with the files that make them
"""
import argparse
import fnmatch
import os
import re
import sys

# Lowest first. A folder matches the first pattern that fits it; a folder in none of them fails
# the check, so a new folder gets its place here.
LAYERS = [
    ["engine"],
    ["engine/platform"],
    ["engine/headless", "engine/sdl", "engine/web"],
    ["kinds"],
    ["content"],
    ["input", "presentation"],
    ["progression"],
    ["services"],
    ["scene"],
    ["automation"],
    # A level kind brings its scene part, autoplay solver and dump fields: it plugs into the
    # scene and automation layers, and the table of kinds (levels/LevelKinds.cpp) lists them all.
    ["levels/*"],
    ["levels"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inc", ".def")


def layer_of(folder):
    for rank, patterns in enumerate(LAYERS):
        if any(fnmatch.fnmatchcase(folder, p) for p in patterns):
            return rank
    return None


def read_edges(root):
    """{(from_folder, to_folder): [(file, line number, included name)]}"""
    edges = {}
    folders = set()
    for directory, subdirs, files in os.walk(root):
        subdirs.sort()
        folder = os.path.relpath(directory, root).replace(os.sep, "/")
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            folders.add(folder)
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = m.group(1)
                    for base in (directory, root):
                        target = os.path.normpath(os.path.join(base, included))
                        if os.path.isfile(target):
                            break
                    else:
                        continue
                    to = os.path.relpath(os.path.dirname(target), root).replace(os.sep, "/")
                    if to.startswith(".."):
                        continue
                    if to != folder:
                        edges.setdefault((folder, to), []).append((os.path.relpath(path, root), number, included))
    return folders, edges


def circles(folders, edges):
    """The strongly connected groups of more than one folder (Tarjan)."""
    succ = {f: sorted(b for (a, b) in edges if a == f) for f in folders}
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in succ.get(v, []):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for f in sorted(folders):
        if f not in index:
            visit(f)
    return groups


def check(folders, edges):
    faults = []
    for folder in sorted(folders):
        if layer_of(folder) is None:
            faults.append(f"folder {folder} has no layer (add it to LAYERS in tools/include_graph.py)")
    for group in circles(folders, edges):
        faults.append("circle: " + " <-> ".join(group))
    for (a, b), where in sorted(edges.items()):
        la, lb = layer_of(a), layer_of(b)
        if la is None or lb is None or lb < la:
            continue
        kind = "upward" if lb > la else "sideways"
        file, line, name = where[0]
        more = f" (and {len(where) - 1} more)" if len(where) > 1 else ""
        faults.append(f"{kind} edge {a} -> {b}: {file}:{line} includes \"{name}\"{more}")
    return faults


def write_dot(path, folders, edges):
    with open(path, "w", encoding="utf-8") as out:
        out.write("digraph includes {\n  rankdir=BT;\n  node [shape=box];\n")
        for rank in range(len(LAYERS)):
            members = sorted(f for f in folders if layer_of(f) == rank)
            if members:
                out.write("  { rank=same; " + " ".join(f'"{m}";' for m in members) + " }\n")
        for (a, b), where in sorted(edges.items()):
            out.write(f'  "{a}" -> "{b}" [label="{len(where)}"];\n')
        out.write("}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
    parser.add_argument("--root", help="the same as SRC_DIR")
    parser.add_argument("--dot", help="write the graph in Graphviz's format to this file")
    parser.add_argument("--list", action="store_true", help="print every edge and the includes behind it")
    args = parser.parse_args()

    root = os.path.normpath(args.root or args.src)
    folders, edges = read_edges(root)
    if not folders:
        print(f"include_graph: no sources under {root}", file=sys.stderr)
        return 2
    if args.dot:
        write_dot(args.dot, folders, edges)
    for a in sorted(folders):
        targets = sorted(b for (x, b) in edges if x == a)
        if targets:
            print(f"{a} -> {' '.join(targets)}")
            if args.list:
                for b in targets:
                    for file, line, name in edges[(a, b)]:
                        print(f"    {b}: {file}:{line} \"{name}\"")
    faults = check(folders, edges)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"include_graph: {len(folders)} folders, {len(edges)} edges, every edge goes down a layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
