#!/usr/bin/env python3
"""Finishes a built web site for a phone's first visit (tools/web.sh runs it once the files are
in place, before the service worker's list is written):
- the atlas pages become lossless WebP (Debian's cwebp: a third of the PNG's bytes, shown by
  every phone browser) and atlas.json names them;
- the page's scripts (web/*.js, one module each) become one file, page.js, in their order in
  index.html: one request instead of a dozen, which on a slow phone network is round trips;
- the page preloads the first screen's pages, and its loader learns the size of each file it
  reads before the first frame, for the loading bar.
    tools/web_finish.py SITE"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

# What the page reads before its first frame besides the first screen's atlas pages and the
# language's text face (tools/web_lang.py gives the page its size).
FIRST_FILES = ["facepuzzle.wasm", "facepuzzle.js", "content.pack", "atlas.json"]


def to_webp(site, name):
    src = os.path.join(site, name)
    out = os.path.splitext(name)[0] + ".webp"
    subprocess.run(["cwebp", "-quiet", "-lossless", "-z", "9", "-mt", src, "-o", os.path.join(site, out)], check=True)
    os.remove(src)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: web_finish.py SITE")
    site = sys.argv[1]
    index_path = os.path.join(site, "atlas.json")
    with open(index_path, encoding="utf-8") as f:
        index = json.load(f)
    pngs = [p for p in index["pages"] if p["file"].endswith(".png")]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        for page, out in zip(pngs, pool.map(lambda p: to_webp(site, p["file"]), pngs)):
            page["file"] = out
    with open(index_path, "w", encoding="utf-8") as f:
        json.dump(index, f, ensure_ascii=False, separators=(",", ":"))

    bundle(site)
    first_pages = [p["file"] for p in index["pages"] if p.get("first")]
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in FIRST_FILES + first_pages}
    replace(os.path.join(site, "page.js"), "/*@SIZES@*/{}", json.dumps(sizes, separators=(",", ":")))
    preloads = "\n".join(f'<link rel="preload" href="{p}" as="fetch" crossorigin>' for p in first_pages)
    replace(os.path.join(site, "index.html"), "<!--@FIRST_PRELOADS@-->", preloads)
    print(f"web_finish.py: {len(pngs)} atlas pages as WebP, {sum(sizes.values())} bytes before the first frame")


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
