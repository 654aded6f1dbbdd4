#!/usr/bin/env python3
"""Finishes a built web site for a phone's first visit (tools/web.sh runs it once the files are
in place, before the service worker's list is written):
- the atlas pages become WebP (Debian's cwebp, shown by every phone browser), on a palette of
  256 colours where each picture keeps its look (tools/web_pictures.py), and atlas.json names
  them; the icons get a palette the same way;
- the page's scripts (web/*.js, one module each) become one file, page.js, in their order in
  index.html: one request instead of a dozen, which on a slow phone network is round trips;
- the page preloads the first screen's pages, and its loader learns the size of each file it
  reads before the first frame, for the loading bar.
    tools/web_finish.py SITE"""
import concurrent.futures
import json
import os
import re
import sys

import web_pictures

# What the page reads before its first frame besides the first screen's atlas pages and the
# language's text face (tools/web_lang.py gives the page its size).
FIRST_FILES = ["facepuzzle.wasm", "facepuzzle.js", "content.pack", "atlas.json"]


def to_webp(site, name, rects):
    src = os.path.join(site, name)
    out = os.path.splitext(name)[0] + ".webp"
    used, worst = web_pictures.shrink(src, os.path.join(site, out), rects)
    os.remove(src)
    return out, used, worst


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: web_finish.py SITE")
    site = sys.argv[1]
    index_path = os.path.join(site, "atlas.json")
    with open(index_path, encoding="utf-8") as f:
        index = json.load(f)
    rects = [[] for _ in index["pages"]]
    for page, x, y, w, h in index["pictures"].values():
        rects[page].append((x, y, w, h))
    pngs = [(i, p) for i, p in enumerate(index["pages"]) if p["file"].endswith(".png")]
    before = sum(os.path.getsize(os.path.join(site, p["file"])) for _, p in pngs)
    # Processes: comparing the pictures is Python's own work.
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        done = list(pool.map(to_webp, [site] * len(pngs), [p["file"] for _, p in pngs], [rects[i] for i, _ in pngs]))
        icons = [n for n in os.listdir(site) if n.startswith("icon-") and n.endswith(".png")]
        icon_scores = list(pool.map(web_pictures.shrink_png, [os.path.join(site, n) for n in icons]))
    for (_, page), (out, _, _) in zip(pngs, done):
        page["file"] = out
    after = sum(os.path.getsize(os.path.join(site, out)) for out, _, _ in done)
    kept = [p["file"] for (_, p), (_, used, _) in zip(pngs, done) if not used]
    worst = min([w for _, used, w in done if used] + icon_scores, default=float("inf"))
    with open(index_path, "w", encoding="utf-8") as f:
        json.dump(index, f, ensure_ascii=False, separators=(",", ":"))

    bundle(site)
    first_pages = [p["file"] for p in index["pages"] if p.get("first")]
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in FIRST_FILES + first_pages}
    replace(os.path.join(site, "page.js"), "/*@SIZES@*/{}", json.dumps(sizes, separators=(",", ":")))
    preloads = "\n".join(f'<link rel="preload" href="{p}" as="fetch" crossorigin>' for p in first_pages)
    replace(os.path.join(site, "index.html"), "<!--@FIRST_PRELOADS@-->", preloads)
    print(f"web_finish.py: {len(pngs)} atlas pages as WebP, {before} -> {after} bytes"
          f" ({len(pngs) - len(kept)} on a palette, worst picture {worst:.1f} dB"
          f"{', lossless: ' + ' '.join(kept) if kept else ''}), {sum(sizes.values())} bytes before the first frame")


def bundle(site):
    html_path = os.path.join(site, "index.html")
    with open(html_path, encoding="utf-8") as f:
        html = f.read()
    tags = re.findall(r'<script defer src="([\w.]+\.js)"></script>\n', html)
    if not tags:
        sys.exit("web_finish.py: index.html names no scripts")
    parts = []
    for name in tags:
        with open(os.path.join(site, name), encoding="utf-8") as f:
            parts.append(f"// ---- {name}\n" + f.read())
        os.remove(os.path.join(site, name))
    with open(os.path.join(site, "page.js"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    first = html.index(f'<script defer src="{tags[0]}">')
    html = re.sub(r'<script defer src="[\w.]+\.js"></script>\n', "", html)
    html = html[:first] + '<script defer src="page.js"></script>\n' + html[first:]
    with open(html_path, "w", encoding="utf-8") as f:
        f.write(html)


def replace(path, mark, text):
    with open(path, encoding="utf-8") as f:
        s = f.read()
    if mark not in s:
        sys.exit(f"web_finish.py: {path} has no {mark}")
    with open(path, "w", encoding="utf-8") as f:
        f.write(s.replace(mark, text))


if __name__ == "__main__":
    main()
