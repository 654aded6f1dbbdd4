"""tools/web_lang.py on small made-up languages: each face is cut to the glyphs its languages'
texts use (with its shaping kept) and to the first screen's, the page's table carries the
languages and their page texts, the build is the same from run to run, and a text a face cannot
draw stops the build."""
import hashlib
import json
import os
import subprocess
import tempfile
import time
import unittest

from fontTools.ttLib import TTFont

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web_lang.py")
PAGE = "<script>const L = /*@LANGUAGES@*/null;</script>\n"


def build(languages, texts, page=PAGE):
    """Runs the tool on content/lang made of `languages` and {code: texts}; returns (status,
    output, {file: bytes} of the site)."""
    with tempfile.TemporaryDirectory() as root:
        lang = os.path.join(root, "content", "lang")
        site = os.path.join(root, "site")
        os.makedirs(lang)
        os.makedirs(site)
        with open(os.path.join(lang, "languages.json"), "w", encoding="utf-8") as f:
            json.dump({"languages": languages}, f, ensure_ascii=False)
        for code, words in texts.items():
            with open(os.path.join(lang, code + ".json"), "w", encoding="utf-8") as f:
                json.dump(words, f, ensure_ascii=False)
        with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
            f.write(page)
        run = subprocess.run(["/usr/bin/python3", SCRIPT, site, "--content", os.path.join(root, "content")],
                             capture_output=True, text=True)
        files = {}
        for name in os.listdir(site):
            with open(os.path.join(site, name), "rb") as f:
                files[name] = f.read()
        return run.returncode, run.stdout + run.stderr, files


LANGUAGES = [{"code": "en", "name": "English", "font": "latin"},
             {"code": "ar", "name": "العربية", "rtl": True, "font": "ar"}]
TEXTS = {
    "en": {"hud.level": "LEVEL {n}", "guide.lines": "Žoo", "outcome.win": "Wëll", "page.loading": "Loading…"},
    "ar": {"hud.level": "المستوى {n}", "guide.lines": "صِل", "page.loading": "جارٍ التحميل…"},
}


def cmap(data):
    with tempfile.NamedTemporaryFile(suffix=".woff2") as f:
        f.write(data)
        f.flush()
        font = TTFont(f.name)
        return set(font.getBestCmap()), "GSUB" in font


class WebLang(unittest.TestCase):
    def test_faces_are_cut_to_their_languages_texts(self):
        status, out, files = build(LANGUAGES, TEXTS)
        self.assertEqual(status, 0, out)
        latin, _ = cmap(files["text-latin.woff2"])
        self.assertIn(ord("Ž"), latin)
        self.assertIn(ord("7"), latin, "digits for the numbers filled in")
        self.assertIn(ord("ë"), latin)
        first, _ = cmap(files["first-latin.woff2"])
        self.assertTrue({ord(c) for c in "LEVELŽo7"} <= first, "the first screen's texts and numbers")
        self.assertNotIn(ord("ë"), first, "a text the first screen does not show")
        self.assertNotIn(ord("ß"), latin, "a letter no text uses")
        arabic, shaped = cmap(files["text-ar.woff2"])
        self.assertTrue({ord(c) for c in "المستوىصِل"} <= arabic)
        self.assertNotIn(ord("ج"), arabic, "the page's own texts are the browser's to draw")
        self.assertTrue(shaped, "the Arabic cut keeps its shaping")
        names, _ = cmap(files["names-ar.woff2"])
        self.assertTrue({ord(c) for c in "العربية"} <= names)
        self.assertNotIn(ord("ص"), names, "the names' cut holds the names alone")

    def test_the_page_gets_the_languages_and_their_page_texts(self):
        status, out, files = build(LANGUAGES, TEXTS)
        self.assertEqual(status, 0, out)
        html = files["index.html"].decode("utf-8")
        table = json.loads(html[html.index("const L = ") + 10:html.rindex(";</script>")])
        self.assertEqual(table["order"], ["en", "ar"])
        self.assertEqual(table["languages"]["ar"], {"face": "ar", "name": "العربية", "rtl": True,
                                                    "texts": {"loading": "جارٍ التحميل…"}})
        self.assertEqual(table["faces"]["ar"]["text"], ["text-ar.woff2", len(files["text-ar.woff2"])])
        self.assertTrue(table["faces"]["ar"]["rtl"])
        self.assertFalse(table["faces"]["latin"]["rtl"])

    def test_the_same_build_twice_gives_the_same_files(self):
        first = build(LANGUAGES, TEXTS)[2]
        time.sleep(1.1)  # a font's stamp counts seconds
        second = build(LANGUAGES, TEXTS)[2]
        digest = lambda fs: {n: hashlib.sha256(b).hexdigest() for n, b in fs.items()}
        self.assertEqual(digest(first), digest(second))

    def test_what_stops_the_build(self):
        cases = [
            ("a letter the face lacks", LANGUAGES, dict(TEXTS, en=dict(TEXTS["en"], guide="नमस्ते")), PAGE, "no glyph"),
            ("a face the tool does not know", LANGUAGES + [{"code": "ka", "name": "ქართ", "font": "georgian"}],
             dict(TEXTS, ka={"guide": "ქართ"}), PAGE, "georgian"),
            ("a page without the table's place", LANGUAGES, TEXTS, "<script></script>", "LANGUAGES"),
            ("English without the page's texts", LANGUAGES, dict(TEXTS, en={"guide": "Zoo"}), PAGE, "page texts"),
        ]
        for what, languages, texts, page, said in cases:
            with self.subTest(what):
                status, out, _ = build(languages, texts, page)
                self.assertNotEqual(status, 0, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    unittest.main()
