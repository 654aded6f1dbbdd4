"""tools/web_pictures.py on a small made-up atlas page: the page comes out on a palette, smaller,
each picture close to its baked pixels; a palette that spoils one picture leaves the page
lossless; and the picture comparison counts what is drawn (colours by their alpha), not the
colours under a transparent pixel."""
import math
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import web_pictures  # noqa: E402

W, H = 160, 80
# Two pictures side by side, as the baker lays them out: (x, y, w, h).
RECTS = [(2, 2, 76, 76), (82, 2, 76, 76)]


def write_png(path, w, h, rgba):
    raw = b"".join(b"\0" + rgba[y * w * 4:(y + 1) * w * 4] for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def page():
    """Two shaded discs with soft edges (a warm one and a cool one, textured, thousands of colours) on a
    transparent page."""
    px = bytearray(W * H * 4)
    for n, (x0, y0, w, h) in enumerate(RECTS):
        cx, cy, r = x0 + w / 2, y0 + h / 2, w / 2 - 2
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                a = max(0.0, min(1.0, r - d))
                if a == 0:
                    continue
                shade, tint = 1 - 0.6 * (y - y0) / h, (x - x0) / w
                grain = (((x * 73856093) ^ (y * 19349663)) >> 4) % 23 - 11  # texture, unlike smooth shading
                rgb = (255 * shade, 200 * shade, 90 * tint) if n == 0 else (60 * tint, 120 * shade, 255 * shade)
                rgb = [min(255, max(0, c + grain)) for c in rgb]
                i = (y * W + x) * 4
                px[i:i + 4] = bytes([int(rgb[0]), int(rgb[1]), int(rgb[2]), int(a * 255)])
    return bytes(px)


class Shrink(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, "atlas-0.png")
        self.out = os.path.join(self.tmp.name, "atlas-0.webp")
        self.pixels = page()
        write_png(self.src, W, H, self.pixels)
        self.lossless = os.path.join(self.tmp.name, "lossless.webp")
        web_pictures.to_webp(self.src, self.lossless)

    def tearDown(self):
        self.tmp.cleanup()

    def test_page_on_a_palette_is_smaller_and_keeps_each_picture(self):
        used, worst = web_pictures.shrink(self.src, self.out, RECTS)
        self.assertTrue(used)
        self.assertLess(os.path.getsize(self.out), os.path.getsize(self.lossless))
        self.assertGreaterEqual(worst, web_pictures.MIN_PSNR)
        w, h, got = web_pictures.pixels(self.out)
        self.assertEqual((w, h), (W, H))
        self.assertLessEqual(len({got[i:i + 4] for i in range(0, len(got), 4)}), 256)
        for r in RECTS:
            self.assertGreaterEqual(web_pictures.psnr(self.pixels, got, W, r), web_pictures.MIN_PSNR, r)

    def test_palette_spoiling_one_picture_leaves_the_page_lossless(self):
        real = web_pictures.palette

        def spoiled(src, out):
            # The cool disc drawn in the warm one's colours, as a starved palette would.
            real(src, out)
            _, _, px = web_pictures.pixels(out)
            px = bytearray(px)
            x0, y0, w, h = RECTS[1]
            for y in range(y0, y0 + h):
                for x in range(x0, x0 + w):
                    i = (y * W + x) * 4
                    px[i:i + 3] = bytes([230, 180, 40])
            write_png(out, W, H, bytes(px))
        web_pictures.palette = spoiled
        try:
            used, worst = web_pictures.shrink(self.src, self.out, RECTS)
        finally:
            web_pictures.palette = real
        self.assertFalse(used)
        self.assertLess(worst, web_pictures.MIN_PSNR)
        _, _, got = web_pictures.pixels(self.out)
        for r in RECTS:
            self.assertEqual(web_pictures.psnr(self.pixels, got, W, r), math.inf, r)


class Psnr(unittest.TestCase):
    def test_counts_what_is_drawn(self):
        base = bytes([10, 20, 30, 255]) * 4 + bytes([0, 0, 0, 0]) * 4  # 4 x 2: an opaque row, a clear one
        cases = [
            ("equal", base, math.inf),
            ("colour under a clear pixel", base[:16] + bytes([99, 1, 2, 0]) * 4, math.inf),
            ("one channel of one pixel 5 off", bytes([15]) + base[1:], 10 * math.log10(255 * 255 * 32 / 25)),
            ("one pixel's alpha 255 -> 0", bytes([10, 20, 30, 0]) + base[4:],
             10 * math.log10(255 * 255 * 32 / (255 ** 2 + 10 ** 2 + 20 ** 2 + 30 ** 2))),
        ]
        for name, other, want in cases:
            with self.subTest(name):
                got = web_pictures.psnr(base, other, 4, (0, 0, 4, 2))
                if math.isinf(want):
                    self.assertEqual(got, want)
                else:
                    self.assertAlmostEqual(got, want, places=6)
        # Only the rectangle counts.
        self.assertEqual(web_pictures.psnr(base, bytes([15]) + base[1:], 4, (1, 0, 3, 2)), math.inf)


if __name__ == "__main__":
    unittest.main()
