#!/usr/bin/env python3
"""The #include graph between the folders of src/, and its circles.

Each folder of src/ is a node (src/engine/<backend>/ and src/levels/<folder>/ are nodes of their
own); an edge a -> b means a file in a includes a file in b. Prints the edges, then every circle
(a pair of folders that reach each other); exits 1 when there is one.

    python3 tools/include_graph.py [SRC_DIR]
"""
import os
import re
import sys

src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
src = os.path.normpath(src)


def node(path):
    parts = path.split("/")
    if parts[0] in ("engine", "levels") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


edges = {}
for root, _, files in os.walk(src):
    for f in files:
        if not f.endswith((".h", ".cpp", ".def")):
            continue
        rel = os.path.relpath(os.path.join(root, f), src)
        with open(os.path.join(src, rel), encoding="utf-8") as text:
            for inc in re.findall(r'#include "([^"]+)"', text.read()):
                if os.path.exists(os.path.join(src, inc)) and node(inc) != node(rel):
                    edges.setdefault(node(rel), set()).add(node(inc))


def reaches(a, b):
    seen, todo = set(), [a]
    while todo:
        n = todo.pop()
        if n == b:
            return True
        if n not in seen:
            seen.add(n)
            todo.extend(edges.get(n, ()))
    return False


for a in sorted(edges):
    print(f"{a} -> {' '.join(sorted(edges[a]))}")
circles = sorted({tuple(sorted((a, b))) for a in edges for b in edges[a] if reaches(b, a)})
for a, b in circles:
    print(f"circle: {a} <-> {b}")
sys.exit(1 if circles else 0)
