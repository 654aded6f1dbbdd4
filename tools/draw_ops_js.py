#!/usr/bin/env python3
"""Writes the page's decoder of the drawing commands (drawops.js) from src/engine/DrawOps.def,
the list the C++ recorder is compiled from, so the two cannot disagree.
    tools/draw_ops_js.py DEF OUT"""
import json
import re
import sys


def read(path):
    ops = []
    for line in open(path, encoding="utf-8"):
        m = re.match(r'\s*FP_DRAW_OP\((\w+),\s*(\d+),\s*"([^"]*)"\)', line)
        if not m:
            continue
        name, code, words = m.group(1), int(m.group(2)), m.group(3).split()
        values = []  # (name, kind): kind "num", "text" or "text?"
        for w in words:
            field, _, kind = w.partition(":")
            if kind == "rgba":
                values += [(field + c, "num") for c in "RGBA"]
            elif kind in ("text", "text?"):
                values.append((field, kind))
            elif kind == "":
                values.append((field, "num"))
            else:
                sys.exit(f"draw_ops_js.py: {path}: {name}: unknown kind of value {w}")
        ops.append((name, code, values))
    if not ops or len({c for _, c, _ in ops}) != len(ops):
        sys.exit(f"draw_ops_js.py: {path}: no commands, or two with one code")
    return ops


def decoder(ops):
    cases = []
    for name, code, values in ops:
        args = []
        for k, (_, kind) in enumerate(values):
            v = f"o[i + {k + 1}]"
            args.append(f"s[{v}]" if kind == "text" else f"({v} < 0 ? null : s[{v}])" if kind == "text?" else v)
        method = name[0].lower() + name[1:]
        cases.append(f"        case {code}:\n"
                     f"          if (i + {len(values) + 1} > n) return false;\n"
                     f"          p.{method}({', '.join(args)});\n"
                     f"          i += {len(values) + 1};\n"
                     f"          break;")
    table = {name: {"code": code, "method": name[0].lower() + name[1:], "values": [v for v, _ in values]}
             for name, code, values in ops}
    return f'''// Made by tools/draw_ops_js.py from src/engine/DrawOps.def, the list the game records its
// frames by. FacePuzzlePaint.decode(ops, strings, painter) calls the painter's method of each
// command (background, picture, ...) with its values in the list's order, a ":text" value as its
// string; false if the frame holds a command it does not know or is cut short.
"use strict";
(function () {{
  const P = (window.FacePuzzlePaint = window.FacePuzzlePaint || {{}});
  P.ops = {json.dumps(table)};
  P.decode = function (o, s, p) {{
    const n = o.length;
    let i = 0;
    while (i < n) {{
      switch (o[i]) {{
{chr(10).join(cases)}
        default:
          return false;
      }}
    }}
    return true;
  }};
}})();
'''


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: draw_ops_js.py DEF OUT")
    text = decoder(read(sys.argv[1]))
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
