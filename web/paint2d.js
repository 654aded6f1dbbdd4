// Paints the frames the game records (src/engine/FrameRecord.h; web/drawops.js reads them) on a
// Canvas 2D context. web/paintgl.js paints the same frames with WebGL and draws its labels with
// this file's text code; web/paint.js picks one for the page. A painter is made on a canvas with a function that
// gives a picture's region of an atlas page, region(key) -> [image, x, y, w, h] or null.
"use strict";
(function () {
  const P = (window.FacePuzzlePaint = window.FacePuzzlePaint || {});

  const to255 = (v) => Math.max(0, Math.min(255, Math.round(v * 255)));
  const rgb = (r, g, b) => "rgb(" + to255(r) + "," + to255(g) + "," + to255(b) + ")";
  const rgba = (r, g, b, a) => "rgba(" + to255(r) + "," + to255(g) + "," + to255(b) + "," + Math.max(0, Math.min(1, a)) + ")";
  const white = (r, g, b) => r > 0.995 && g > 0.995 && b > 0.995;

  // Labels: the same faces, wrapping, fitting and outline whichever painter shows them. A label
  // is drawn in its face (web/art.js loads them): the face whole, else its cut of the first
  // screen, else of the languages' names, else the browser's own fonts; right to left where its
  // face's languages write so.
  P.family = (face, part) => "FP-" + face + (part === "text" ? "" : "-" + part);
  const faces = () => P.faces || { rtl: () => false, want() {} };
  const fontOf = (size, bold, face) => (bold ? "bold " : "") + size.toFixed(1) + "px " +
    ["text", "first", "names"].map((part) => '"' + P.family(face, part) + '"').join(", ") + ", sans-serif";
  const lineHeight = (size) => size * 1.25;
  // Wrapped lines and fits of a label, kept while the label and the faces stay the same.
  const wrapped = new Map(), fits = new Map();
  let facesSeen = 0;  // how many faces have come in: a new one measures differently
  P.facesChanged = () => { ++facesSeen; wrapped.clear(); fits.clear(); };
  P.facesSeen = () => facesSeen;
  function lines(ctx, text, font, width) {
    const id = font + "|" + width + "|" + text;
    let out = wrapped.get(id);
    if (out) return out;
    if (wrapped.size > 500) wrapped.clear();
    ctx.font = font;
    out = [];
    for (const para of text.split("\n")) {
      let line = "";
      for (const word of para.split(" ")) {
        const next = line ? line + " " + word : word;
        if (line && ctx.measureText(next).width > width) { out.push(line); line = word; } else line = next;
      }
      out.push(line);
    }
    wrapped.set(id, out);
    return out;
  }
  // The labels of the last frame painted, as fitted: { text, face, rtl, box: [w, h], size: [w, h]
  // of the text, scale, direction } (for the tests); direction is the context's as it drew them.
  let drawnLabels = [], painting = [];
  P.endLabels = () => { drawnLabels = painting; painting = []; };
  P.drawnLabels = () => drawnLabels.map(({ fitted, ...l }) => ({ ...l, direction: fitted.direction }));
  // A text wider or taller than its box (a long word, a tall script) is drawn smaller until it
  // fits, down to half its size, as the window draws it; its height is its lines at 1.2 times
  // the size. The size it is drawn at and its lines.
  function fit(ctx, text, w, h, size, bold, face) {
    const id = text + "|" + w + "|" + h + "|" + size + "|" + bold + "|" + face;
    let f = fits.get(id);
    if (!f) {
      if (fits.size > 500) fits.clear();
      faces().want(face);
      let px = size, ls, widest;
      for (let tries = 0; ; ++tries) {
        const font = fontOf(px, bold, face);
        ls = lines(ctx, text, font, w + 1);
        ctx.font = font;
        widest = 0;
        for (const l of ls) widest = Math.max(widest, ctx.measureText(l).width);
        const over = Math.max(widest / Math.max(w, 1), (ls.length * 1.2 * px) / Math.max(h, 1));
        if (over <= 1.001 || tries >= 4) break;
        const smaller = Math.max(size / 2, (px / (over > 1.3 ? Math.sqrt(over) : over)) * 0.995);
        if (smaller >= px) break;
        px = smaller;
      }
      f = { size: px, lines: ls, width: widest, height: ls.length * 1.2 * px, rtl: faces().rtl(face) };
      fits.set(id, f);
    }
    painting.push({ text, face, rtl: f.rtl, box: [w, h], size: [f.width, f.height], scale: f.size / size, fitted: f });
    return f;
  }
  P.fit = fit;
  // The faces of tall scripts leave more room below their letters than above, so the middle of
  // their line is not the middle of their letters: how far below it the letters' middle is, as a
  // share of the size, from the names of the face's languages (a fair sample of its letters).
  const inkShift = new Map();
  function letterMiddle(ctx, face, bold) {
    if (face === "latin" || face === "cyrillic" || !P.faces || !P.faces.sample) return 0;
    const id = face + "|" + bold + "|" + facesSeen;
    let k = inkShift.get(id);
    if (k === undefined) {
      ctx.font = fontOf(100, bold, face);
      ctx.textBaseline = "middle";
      const m = ctx.measureText(P.faces.sample(face));
      k = (m.actualBoundingBoxDescent - m.actualBoundingBoxAscent) / 200;
      inkShift.set(id, k);
    }
    return k;
  }
  // Sets the context up for a label and says where its lines go: the lines, their height, the
  // x they are aligned on and the middle of the first one.
  function layout(ctx, text, x, y, w, h, size, align, bold, face, fitted) {
    const f = fitted || fit(ctx, text, w, h, size, bold, face);
    const ls = f.lines;
    const lh = lineHeight(f.size);
    const shift = letterMiddle(ctx, face, bold) * f.size;
    ctx.font = fontOf(f.size, bold, face);
    ctx.direction = f.rtl ? "rtl" : "ltr";
    f.direction = ctx.direction;
    ctx.textBaseline = "middle";
    ctx.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
    const tx = align === 0 ? x : align === 2 ? x + w : x + w / 2;
    return { ls, lh, tx, ty: y + h / 2 - ((ls.length - 1) * lh) / 2 - shift };
  }
  // f and o are the fill and outline colours (rgba arrays), ow the outline's width; fitted: the
  // label's fit, when the caller has it.
  function label(ctx, text, x, y, w, h, size, align, bold, f, o, ow, face, fitted) {
    const at = layout(ctx, text, x, y, w, h, size, align, bold, face, fitted);
    const { ls, lh, tx } = at;
    let { ty } = at;
    for (const l of ls) {
      if (ow > 0 && o[3] > 0) {
        ctx.lineJoin = "round";
        ctx.lineWidth = ow * 2;
        ctx.strokeStyle = rgba(o[0], o[1], o[2], o[3]);
        ctx.strokeText(l, tx, ty);
      }
      ctx.fillStyle = rgba(f[0], f[1], f[2], f[3]);
      ctx.fillText(l, tx, ty);
      ty += lh;
    }
  }
  // The box a label's ink can reach, outline included: [left, top, right, bottom] in the
  // label's coordinates (may reach past its w x h).
  function labelBounds(ctx, text, x, y, w, h, size, align, bold, ow, face, fitted) {
    const at = layout(ctx, text, x, y, w, h, size, align, bold, face, fitted);
    const { ls, lh, tx } = at;
    let { ty } = at;
    let l = Infinity, t = Infinity, r = -Infinity, b = -Infinity;
    for (const line of ls) {
      const m = ctx.measureText(line);
      l = Math.min(l, tx - m.actualBoundingBoxLeft);
      r = Math.max(r, tx + m.actualBoundingBoxRight);
      t = Math.min(t, ty - Math.max(m.actualBoundingBoxAscent, m.fontBoundingBoxAscent || 0));
      b = Math.max(b, ty + Math.max(m.actualBoundingBoxDescent, m.fontBoundingBoxDescent || 0));
      ty += lh;
    }
    const m = (ow > 0 ? ow : 0) + 2;
    return l > r ? null : [l - m, t - m, r + m, b + m];
  }
  P.label = label;
  P.labelBounds = labelBounds;
  // A frame the decoder cannot read (a page and a game of different builds): said once.
  let said = false;
  P.unreadable = () => {
    if (!said) console.warn("facepuzzle: a frame held a drawing command this page does not know; the rest of it was left out");
    said = true;
  };

  P.make2d = function (canvas, region) {
    const ctx = canvas.getContext("2d", { alpha: false });
    if (!ctx) return null;
    // A picture multiplied by a colour, made once per colour.
    const tintedCache = new Map();
    function tinted(key, reg, r, g, b) {
      const q = (v) => Math.round(v * 63);
      const id = key + "|" + q(r) + "," + q(g) + "," + q(b);
      let c = tintedCache.get(id);
      if (c) return c;
      if (tintedCache.size > 400) tintedCache.clear();
      c = document.createElement("canvas");
      c.width = reg[3];
      c.height = reg[4];
      const t = c.getContext("2d");
      t.drawImage(reg[0], reg[1], reg[2], reg[3], reg[4], 0, 0, reg[3], reg[4]);
      t.globalCompositeOperation = "multiply";
      t.fillStyle = rgb(r, g, b);
      t.fillRect(0, 0, reg[3], reg[4]);
      t.globalCompositeOperation = "destination-in";
      t.drawImage(reg[0], reg[1], reg[2], reg[3], reg[4], 0, 0, reg[3], reg[4]);
      tintedCache.set(id, c);
      return c;
    }

    function roundedPath(x, y, w, h, rad) {
      ctx.beginPath();
      if (rad <= 0.5) { ctx.rect(x, y, w, h); return; }
      ctx.moveTo(x + rad, y);
      ctx.arcTo(x + w, y, x + w, y + h, rad);
      ctx.arcTo(x + w, y + h, x, y + h, rad);
      ctx.arcTo(x, y + h, x, y, rad);
      ctx.arcTo(x, y, x + w, y, rad);
      ctx.closePath();
    }

    // Software Canvas 2D pays for every pixel of a scaled picture with filtering; a large picture
    // that stays put (the playing field's card) is scaled once into a canvas of its own, on the
    // same pixel grid, and then only copied. Kept while it is drawn frame after frame.
    const bigArea = 40000;
    const scaled = new Map();  // id -> { canvas, used }
    const seen = new Map();    // id -> the frame it was last asked for
    let frameNo = 0;
    const sourceIds = new WeakMap();  // image or canvas -> a number for the ids above
    let nextSourceId = 0;
    function scaledCopy(src, sx, sy, sw, sh, x, y, w, h, fx, fy) {
      const ox = x - Math.floor(x), oy = y - Math.floor(y);
      let sid = sourceIds.get(src);
      if (sid === undefined) sourceIds.set(src, (sid = ++nextSourceId));
      const id = [sid, sx, sy, sw, sh, ox, oy, w, h, fx, fy].join("|");
      let c = scaled.get(id);
      if (!c) {
        // Only once the same picture is asked for two frames running: a growing one is not kept.
        const last = seen.get(id);
        seen.set(id, frameNo);
        if (last !== frameNo - 1) return null;
        const canvas = document.createElement("canvas");
        canvas.width = Math.ceil(ox + w);
        canvas.height = Math.ceil(oy + h);
        const t = canvas.getContext("2d");
        t.translate(ox + (fx ? w : 0), oy + (fy ? h : 0));
        t.scale(fx ? -1 : 1, fy ? -1 : 1);
        t.drawImage(src, sx, sy, sw, sh, 0, 0, w, h);
        c = { canvas };
        scaled.set(id, c);
      }
      c.used = frameNo;
      return c.canvas;
    }
    function forgetScaled() {
      for (const [id, c] of scaled) if (c.used !== frameNo) scaled.delete(id);
      for (const [id, f] of seen) if (f < frameNo - 1) seen.delete(id);
    }

    function picture(key, x, y, w, h, r, g, b, a, fx, fy, u0, v0, u1, v1) {
      const reg = region(key);
      if (!reg || a <= 0) return;
      const src = white(r, g, b) ? reg[0] : tinted(key, reg, r, g, b);
      const ox = src === reg[0] ? reg[1] : 0, oy = src === reg[0] ? reg[2] : 0;
      const sx = ox + u0 * reg[3], sy = oy + v0 * reg[4], sw = (u1 - u0) * reg[3], sh = (v1 - v0) * reg[4];
      if (sw <= 0 || sh <= 0) return;
      ctx.globalAlpha = a;
      // (never one larger than the screen: most of it would be off the canvas)
      const copy = w * h >= bigArea && w <= canvas.width && h <= canvas.height ? scaledCopy(src, sx, sy, sw, sh, x, y, w, h, fx, fy) : null;
      if (copy) {
        ctx.drawImage(copy, Math.floor(x), Math.floor(y));
      } else if (fx || fy) {
        ctx.save();
        ctx.translate(x + (fx ? w : 0), y + (fy ? h : 0));
        ctx.scale(fx ? -1 : 1, fy ? -1 : 1);
        ctx.drawImage(src, sx, sy, sw, sh, 0, 0, w, h);
        ctx.restore();
      } else {
        ctx.drawImage(src, sx, sy, sw, sh, x, y, w, h);
      }
      ctx.globalAlpha = 1;
    }

    // The sky's gradient, painted once into a strip one pixel wide and stretched across: a
    // gradient fill is several times the work of a copy in software.
    let sky = null;
    function background(x, y, w, h, top, bottom) {
      const id = [h, top, bottom].join("|");
      if (!sky || sky.id !== id) {
        const canvas = sky ? sky.canvas : document.createElement("canvas");
        canvas.width = 1;
        canvas.height = Math.max(1, Math.round(h));
        const t = canvas.getContext("2d");
        const g = t.createLinearGradient(0, 0, 0, canvas.height);
        g.addColorStop(0, top);
        g.addColorStop(1, bottom);
        t.fillStyle = g;
        t.fillRect(0, 0, 1, canvas.height);
        sky = { id, canvas };
      }
      ctx.drawImage(sky.canvas, x, y, w, h);
    }

    function radial(key, x, y, w, h, amount, r, g, b, a) {
      if (amount <= 0) return;
      ctx.save();
      const cx = x + w / 2, cy = y + h / 2, rad = Math.hypot(w, h);
      ctx.beginPath();
      ctx.moveTo(cx, cy);
      ctx.arc(cx, cy, rad, -Math.PI / 2, -Math.PI / 2 + Math.PI * 2 * Math.min(1, amount));
      ctx.closePath();
      ctx.clip();
      if (key === null) {
        ctx.fillStyle = rgba(r, g, b, a);
        ctx.fillRect(x, y, w, h);
      } else {
        picture(key, x, y, w, h, r, g, b, a, 0, 0, 0, 0, 1, 1);
      }
      ctx.restore();
    }

    // The commands, as web/drawops.js hands them out.
    const commands = {
      background(x, y, w, h, tr, tg, tb, ta, br, bg, bb, ba) { background(x, y, w, h, rgba(tr, tg, tb, 1), rgba(br, bg, bb, 1)); },
      picture,
      rounded(x, y, w, h, rad, r, g, b, a, clipX, clipY, clipW, clipH) {  // maybe seen through a clip
        const clipped = clipW >= 0;
        if (clipped) {
          ctx.save();
          ctx.beginPath();
          ctx.rect(clipX, clipY, clipW, clipH);
          ctx.clip();
        }
        roundedPath(x, y, w, h, rad);
        ctx.fillStyle = rgba(r, g, b, a);
        ctx.fill();
        if (clipped) ctx.restore();
      },
      disc(x, y, rad, r, g, b, a) {
        ctx.beginPath();
        ctx.arc(x, y, rad, 0, Math.PI * 2);
        ctx.fillStyle = rgba(r, g, b, a);
        ctx.fill();
      },
      quad(x0, y0, x1, y1, x2, y2, x3, y3, r, g, b, a) {
        ctx.beginPath();
        ctx.moveTo(x0, y0);
        ctx.lineTo(x1, y1);
        ctx.lineTo(x2, y2);
        ctx.lineTo(x3, y3);
        ctx.closePath();
        ctx.fillStyle = rgba(r, g, b, a);
        ctx.fill();
      },
      radial,
      label(text, x, y, w, h, size, align, bold, fr, fg, fb, fa, or, og, ob, oa, ow, face) {
        label(ctx, text, x, y, w, h, size, align, bold, [fr, fg, fb, fa], [or, og, ob, oa], ow, face);
      },
    };

    function paint(ops, strings) {
      ++frameNo;
      if (!P.decode(ops, strings, commands)) P.unreadable();
      P.endLabels();
      forgetScaled();
    }

    return {
      kind: "2d",
      canvas,
      paint,
      // RGBA bytes of a box of what was painted last, rows from the top.
      pixels(x, y, w, h) { return ctx.getImageData(x, y, w, h).data; },
      // Waits for the drawing to be done (the benchmark's measure of the whole frame).
      finish() { ctx.getImageData(0, 0, 1, 1); },
      lost() { return ctx.isContextLost ? ctx.isContextLost() : false; },
    };
  };
})();
