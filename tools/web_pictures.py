"""The web build's atlas pages as small WebP files (tools/web_finish.py uses it).

A page of pictures is reduced to one palette of 256 colours (Debian's pngquant, dithered), which
lossless WebP then stores as indices: about a third fewer bytes than the page's own colours. A
palette shared by a page can starve one picture whose colours the others lack, so every
picture is compared with its baked pixels, and a page with any picture below the floor stays
lossless, as does a page the palette does not make smaller."""
import math
import os
import subprocess
import tempfile

# Per picture, premultiplied RGBA against the baked pixels. The shipped pages' worst pictures
# (many-coloured ones, a parachute, a pinata) come to 32-36 dB, most pictures to 38 and more;
# a picture that lost a colour of its own to the others falls far below.
MIN_PSNR = 30.0


def pixels(path):
    """(width, height, RGBA bytes) of a PNG or WebP file, decoded by Debian's dwebp or cwebp."""
    with tempfile.TemporaryDirectory() as tmp:
        pam = os.path.join(tmp, "p.pam")
        if path.endswith(".webp"):
            subprocess.run(["dwebp", "-quiet", "-pam", path, "-o", pam], check=True)
        else:
            webp = os.path.join(tmp, "p.webp")
            subprocess.run(["cwebp", "-quiet", "-lossless", "-z", "0", "-exact", path, "-o", webp], check=True)
            subprocess.run(["dwebp", "-quiet", "-pam", webp, "-o", pam], check=True)
        with open(pam, "rb") as f:
            data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    head = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2])
    w, h = int(head[b"WIDTH"]), int(head[b"HEIGHT"])
    if int(head[b"DEPTH"]) != 4:
        raise ValueError(f"{path}: not RGBA")
    return w, h, data[end:]


def psnr(a, b, width, rect):
    """PSNR in dB of the rectangle (x, y, w, h) of two RGBA images of the same width, colours
    weighted by their alpha as they are drawn; inf where they are equal."""
    x, y, w, h = rect
    err = 0
    for row in range(y, y + h):
        s = (row * width + x) * 4
        ra, rb = a[s:s + w * 4], b[s:s + w * 4]
        if ra == rb:
            continue
        for i in range(0, w * 4, 4):
            aa, ab = ra[i + 3], rb[i + 3]
            err += (aa - ab) ** 2
            for c in range(3):
                d = (ra[i + c] * aa - rb[i + c] * ab) // 255
                err += d * d
    if err == 0:
        return math.inf
    return 10 * math.log10(255 * 255 * w * h * 4 / err)


def palette(src, out):
    """The page src (PNG) reduced to 256 colours, written to out (PNG)."""
    subprocess.run(["pngquant", "--force", "--speed", "1", "--strip", "256", "--output", out, src], check=True)


def to_webp(src, out):
    subprocess.run(["cwebp", "-quiet", "-lossless", "-z", "9", "-mt", src, "-o", out], check=True)


def shrink_png(path):
    """The PNG path (an icon: one picture) rewritten with a palette where it keeps to the floor
    and comes out smaller; returns its PSNR under the palette, inf where it is kept as it was."""
    with tempfile.TemporaryDirectory() as tmp:
        small = os.path.join(tmp, "p.png")
        palette(path, small)
        w, h, a = pixels(path)
        score = psnr(a, pixels(small)[2], w, (0, 0, w, h))
        if os.path.getsize(small) >= os.path.getsize(path) or score < MIN_PSNR:
            return math.inf
        os.replace(small, path)
        return score


def shrink(src, out, rects):
    """Writes the page src (PNG) as WebP to out, with a palette where every picture (x, y, w, h)
    keeps to the floor and the file comes out smaller; returns (palette used, worst picture's
    PSNR under the palette)."""
    to_webp(src, out)
    with tempfile.TemporaryDirectory() as tmp:
        small_png, small = os.path.join(tmp, "p.png"), os.path.join(tmp, "p.webp")
        palette(src, small_png)
        to_webp(small_png, small)
        if os.path.getsize(small) >= os.path.getsize(out):
            return False, math.inf
        w, _, a = pixels(out)
        _, _, b = pixels(small)
        worst = min((psnr(a, b, w, r) for r in rects), default=math.inf)
        if worst < MIN_PSNR:
            return False, worst
        os.replace(small, out)
    return True, worst
