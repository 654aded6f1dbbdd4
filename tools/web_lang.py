#!/usr/bin/python3
"""The web build's languages (tools/web.sh runs it with Debian's Python, whose fontTools cuts the
fonts), from content/lang/:
- for each face the languages use (languages.json's "font"), text-FACE.woff2: the face cut to the
  glyphs of its languages' texts, their names and the signs numbers are written with;
  first-FACE.woff2, only what the first screen says (the HUD and the guidance line), which is all
  the page waits for before its first frame, the whole cut coming after it; and names-FACE.woff2,
  only the glyphs of its languages' names, for the list of languages while another face is in
  use. The page loads the cuts of the language it speaks, and no other.
- the page's table of languages (code, face, direction, the page's own texts "page.*") and of
  the cut faces, written into index.html, where the loading screen speaks the player's language
  before any other script has arrived.
    tools/web_lang.py SITE [--content DIR]"""
import argparse
import io
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The desktop draws with the same files (src/engine/sdl/SdlBackend.cpp): path, face number.
NOTO = "/usr/share/fonts/truetype/noto/"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
SOURCES = {
    "latin": ("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0),
    "cyrillic": (NOTO + "NotoSans-Bold.ttf", 0),
    "ar": (NOTO + "NotoSansArabic-Bold.ttf", 0),
    "hi": (NOTO + "NotoSansDevanagari-Bold.ttf", 0),
    "ja": (CJK, 0),
    "ko": (CJK, 1),
    "zh": (CJK, 2),
}
# Numbers and what the game writes around them, in every face (a face without one of them leaves
# it to the browser's own).
SIGNS = "".join(chr(c) for c in range(0x20, 0x7F)) + "…×·"
PLACEHOLDER = re.compile(r"\{[a-z_]+\}")
# What the first screen says: the texts of these ids, and numbers.
FIRST_SCREEN = ("hud.", "guide.")
FIRST_SIGNS = "0123456789 %+-/:.,!?"


def cut(face, text, out_path):
    """Writes the face cut to the glyphs of `text` as WOFF2; returns its size."""
    path, number = SOURCES[face]
    opts = subset.Options()
    opts.flavor = "woff2"
    opts.name_IDs = [1, 2]  # the family and style names, nothing else of the name table
    opts.hinting = False    # drawn at many sizes on high-density screens: hints buy nothing
    opts.notdef_outline = True
    if face in ("ja", "ko", "zh"):
        # Horizontal text with no shaping: the vertical and alternate forms the default
        # features keep would double the glyphs.
        opts.layout_features = []
    # The build is the same from run to run (the service worker's version follows the files).
    font = TTFont(path, fontNumber=number, lazy=False, recalcTimestamp=False)
    missing = sorted({c for c in text if c.isprintable() and c not in SIGNS and ord(c) not in font.getBestCmap()})
    if missing:
        sys.exit(f"web_lang.py: {os.path.basename(path)} has no glyph for {''.join(missing)!r} ({face})")
    sub = subset.Subsetter(opts)
    sub.populate(text=text)
    sub.subset(font)
    font.flavor = "woff2"
    buf = io.BytesIO()
    font.save(buf)
    with open(out_path, "wb") as f:
        f.write(buf.getvalue())
    return len(buf.getvalue())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    a = ap.parse_args()
    lang_dir = os.path.join(a.content, "lang")
    with open(os.path.join(lang_dir, "languages.json"), encoding="utf-8") as f:
        languages = json.load(f)["languages"]

    texts, names, first = {}, {}, {}  # face -> the characters it draws
    table = {"order": [], "languages": {}, "faces": {}}
    for lang in languages:
        code, face = lang["code"], lang["font"]
        if face not in SOURCES:
            sys.exit(f"web_lang.py: {code} asks for the face {face!r}, which this tool does not know")
        with open(os.path.join(lang_dir, code + ".json"), encoding="utf-8") as f:
            words = json.load(f)
        # The page's own texts are HTML, drawn in the browser's fonts.
        drawn = (PLACEHOLDER.sub("", v) for k, v in words.items() if not k.startswith("page."))
        texts.setdefault(face, set()).update(*drawn)
        first.setdefault(face, set()).update(*(PLACEHOLDER.sub("", v) for k, v in words.items() if k.startswith(FIRST_SCREEN)))
        names.setdefault(face, set()).update(lang["name"])
        table["order"].append(code)
        table["languages"][code] = {
            "face": face,
            "name": lang["name"],
            "rtl": bool(lang.get("rtl")),
            "texts": {k[5:]: v for k, v in words.items() if k.startswith("page.")},
        }
    if "en" not in table["languages"] or not table["languages"]["en"]["texts"]:
        sys.exit("web_lang.py: English has no page texts (page.*)")

    total = 0
    for face in texts:
        full = "".join(sorted(texts[face] | names[face])) + SIGNS
        text_file, first_file, names_file = f"text-{face}.woff2", f"first-{face}.woff2", f"names-{face}.woff2"
        size = cut(face, full, os.path.join(a.site, text_file))
        first_size = cut(face, "".join(sorted(first[face])) + FIRST_SIGNS, os.path.join(a.site, first_file))
        names_size = cut(face, "".join(sorted(names[face])), os.path.join(a.site, names_file))
        rtl = any(l["rtl"] for l in table["languages"].values() if l["face"] == face)
        table["faces"][face] = {"text": [text_file, size], "first": [first_file, first_size], "names": [names_file, names_size],
                                "rtl": rtl}
        total += size + first_size + names_size
        print(f"web_lang.py: {face}: {size} bytes ({len(texts[face] | names[face])} characters), first screen {first_size}, "
              f"names {names_size} bytes")

    html_path = os.path.join(a.site, "index.html")
    with open(html_path, encoding="utf-8") as f:
        html = f.read()
    mark = "/*@LANGUAGES@*/null"
    if mark not in html:
        sys.exit(f"web_lang.py: {html_path} has no {mark}")
    # "</" never ends the script early: a text may hold one.
    data = json.dumps(table, ensure_ascii=False, separators=(",", ":")).replace("</", "<\\/")
    with open(html_path, "w", encoding="utf-8") as f:
        f.write(html.replace(mark, data))
    print(f"web_lang.py: {len(languages)} languages, {len(texts)} faces, {total} bytes of fonts")


if __name__ == "__main__":
    main()
