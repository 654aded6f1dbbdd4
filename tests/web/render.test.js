// The two painters of the page: WebGL shows the first screen as Canvas 2D does, both paint every
// kind of drawing command alike (the same frame painted by each, compared pixel by pixel with a
// little tolerance for edge smoothing), and the page keeps drawing when WebGL is missing, drawn
// in software or lost.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const t = require("./support");

let server, browser;
test.before(async () => { server = await t.serve(); browser = await t.launch(); });
test.after(async () => { await browser.close(); await server.close(); });


// The first screen's label and pictures stand where the dump puts them, in one painted frame:
// dark text on the label's pill, each picture standing out from the card, nothing between them.
async function firstScreenShown(page, who) {
  const d = await t.settled(page);
  assert.equal(t.text(d, "levelLabel"), "LEVEL 1");
  const label = d.objects.find((o) => o.name === "levelLabel");
  const pictures = t.find(d, (o) => o.tag === "Smile");
  const at = (name) => pictures.find((p) => p.name === name).screen;
  const gap = [(at("f0")[0] + at("s0")[0]) / 2, (at("f0")[1] + at("f1")[1]) / 2];
  const seen = await page.evaluate(([label, gap, pictures]) => new Promise((resolve) => FacePuzzleHost.screen.afterPaint((p) => {
    const box = (c, w, h) => p.pixels(Math.round(c[0] - w / 2), Math.round(c[1] - h / 2), Math.round(w), Math.round(h));
    const share = (px, test) => { let n = 0; for (let i = 0; i < px.length; i += 4) if (test(px, i)) ++n; return n / (px.length / 4); };
    const card = box(gap, 1, 1);
    const out = (px, i) => Math.max(Math.abs(px[i] - card[0]), Math.abs(px[i + 1] - card[1]), Math.abs(px[i + 2] - card[2])) > 40;
    resolve({
      painter: p.kind,
      label: share(box(label.screen, label.size[0], label.size[1]), (px, i) => px[i] + px[i + 1] + px[i + 2] < 200),
      gap: share(box(gap, 50, 50), out),
      pictures: pictures.map((o) => share(box(o.screen, 80, 80), out)),
    });
  })), [label, gap, pictures]);
  assert.ok(seen.label > 0.04, `${who}: the level label is drawn (${seen.painter})`);
  assert.ok(seen.gap < 0.02, `${who}: nothing is drawn between the pictures (${seen.painter})`);
  seen.pictures.forEach((v, i) => assert.ok(v > 0.1, `${who}: ${pictures[i].sprite} is drawn at ${pictures[i].screen} (${seen.painter})`));
  return seen.painter;
}

test("WebGL paints the first screen: LEVEL 1 and the level's pictures where the dump puts them", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=1&renderer=gl");
  assert.equal(await firstScreenShown(page, "WebGL"), "gl", "painted by WebGL");
  assert.deepEqual(page.lines.filter((l) => /^pageerror|^facepuzzle: (WebGL|shader|program)/.test(l)), []);
  await context.close();
});

// Paints frames with both painters on canvases of their own and compares them. Of the pixels
// either painter inks (away from the frame's first colour), the share that differ by more than
// `far` in some channel; and how many pixels were inked at all.
async function compare(page, frames, size) {
  return page.evaluate(([frames, size]) => {
    const [w, h] = size;
    const make = (kind) => {
      const c = document.createElement("canvas");
      c.width = w;
      c.height = h;
      return kind === "2d" ? FacePuzzlePaint.make2d(c, FacePuzzleHost.region) : FacePuzzlePaint.makeGL(c, FacePuzzleHost.region);
    };
    const two = make("2d"), gl = make("gl");
    const differ = (a, b) => {
      let inked = 0, far = 0;
      for (let i = 0; i < a.length; i += 4) {
        const ink = (p) => Math.abs(p[i] - a[0]) + Math.abs(p[i + 1] - a[1]) + Math.abs(p[i + 2] - a[2]) > 24;
        if (!ink(a) && !ink(b)) continue;
        ++inked;
        if (Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2])) > 64) ++far;
      }
      return { inked, far: far / Math.max(1, inked) };
    };
    const out = frames.map(({ ops, strings }) => {
      const f = new Float32Array(ops);
      gl.paint(f, strings);
      const b = gl.pixels(0, 0, w, h);
      // Canvas 2D keeps copies of what stays the same from frame to frame: the same frame
      // painted once and then again must both match.
      two.paint(f, strings);
      const first = differ(two.pixels(0, 0, w, h), b);
      two.paint(f, strings);
      two.paint(f, strings);
      const again = differ(two.pixels(0, 0, w, h), b);
      return again.far > first.far ? again : first;
    });
    gl.release();
    return out;
  }, [frames, size]);
}

// One frame per kind of command, on a dark background, each command by its name in the page's
// table of them (src/engine/DrawOps.def) with its values in the table's order.
function commandFrames(pics, table) {
  const [a, b] = pics;
  const c = (name, ...values) => {
    assert.equal(values.length, table[name].values.length, `${name}: ${table[name].values.join(" ")}`);
    return [table[name].code, ...values];
  };
  const bg = c("Background", 0, 0, 600, 600, 0.1, 0.1, 0.15, 1, 0.1, 0.1, 0.15, 1);
  const cases = [
    ["background gradient", [], c("Background", 0, 100, 600, 400, 1, 0.8, 0.2, 1, 0.2, 0.4, 1, 1)],
    ["pictures: plain, tinted, faded", [a, b],
     c("Picture", 0, 20, 20, 260, 260, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1),
     c("Picture", 1, 300, 20, 260, 260, 0.3, 0.9, 0.4, 1, 0, 0, 0, 0, 1, 1),
     c("Picture", 0, 20, 300, 260, 260, 1, 1, 1, 0.5, 0, 0, 0, 0, 1, 1)],
    ["pictures: flipped across and upside down, halves", [a],
     c("Picture", 0, 20, 20, 260, 260, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1),
     c("Picture", 0, 300, 20, 260, 260, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1),
     c("Picture", 0, 20, 300, 130, 260, 1, 1, 1, 1, 0, 0, 0, 0, 0.5, 1),
     c("Picture", 0, 330, 300, 130, 260, 1, 1, 1, 1, 1, 0, 0.5, 0, 1, 1)],
    ["rounded panels, one seen through a clip", [],
     c("Rounded", 30, 30, 300, 200, 40, 0.9, 0.9, 1, 1, 0, 0, -1, -1),
     c("Rounded", 60, 300, 480, 250, 90, 0.3, 0.8, 0.4, 0.7, 100, 250, 300, 200),
     c("Rounded", 400, 40, 150, 150, 0, 1, 0.5, 0.2, 1, 0, 0, -1, -1)],
    ["discs", [],
     c("Disc", 150, 150, 110, 1, 0.8, 0.1, 1), c("Disc", 420, 200, 60.5, 0.2, 0.6, 1, 0.6), c("Disc", 300, 450, 4.5, 1, 1, 1, 1)],
    ["quads: a line strip's segments and turned confetti", [],
     c("Quad", 40, 60, 540, 300, 548, 314, 48, 74, 0.4, 0.9, 0.3, 1),
     c("Quad", 100, 400, 180, 380, 200, 460, 120, 480, 1, 0.3, 0.5, 1),
     c("Quad", 300, 500, 330, 470, 360, 500, 330, 530, 0.9, 0.9, 0.2, 0.8)],
    ["radial fills: plain and a picture, under and over half a turn", [a],
     c("Radial", -1, 20, 20, 260, 260, 0.3, 1, 0.9, 0.3, 1),
     c("Radial", -1, 300, 20, 260, 260, 0.8, 0.3, 0.6, 1, 0.8),
     c("Radial", 0, 20, 300, 260, 260, 0.65, 1, 1, 1, 1),
     c("Radial", 0, 300, 300, 260, 260, 0.2, 1, 1, 1, 1)],
    ["labels: aligned, wrapped, outlined, right to left", ["LEVEL 1", "Join the pairs, then tap NEXT", "GREAT!", "latin", "\u0635\u0650\u0644 1", "ar"],
     c("Label", 0, 20, 20, 560, 90, 64, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 3),
     c("Label", 1, 20.4, 140.6, 300, 200, 44, 0, 0, 0.9, 0.9, 1, 1, 0, 0, 0, 0, 0, 3),
     c("Label", 2, 20, 380, 560, 100, 110, 2, 1, 1, 1, 1, 1, 0.2, 0.6, 0.2, 1, 8, 3),
     c("Label", 4, 20, 490, 560, 100, 70, 1, 1, 1, 0.8, 0.4, 1, 0, 0, 0, 0, 0, 5)],
  ];
  return cases.map(([name, strings, ...cmds]) => ({ name, ops: bg.concat(...cmds), strings }));
}

test("both painters paint each kind of command alike", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=1&renderer=2d");
  await t.settled(page);
  // Two pictures of the first atlas page, which is in by the first frame.
  const pics = await page.evaluate(async () => {
    const index = await (await fetch("atlas.json")).json();
    return Object.entries(index.pictures).filter(([k, r]) => r[0] === 0 && !k.startsWith("shape:")).map(([k]) => k).slice(0, 2);
  });
  assert.equal(pics.length, 2);
  const frames = commandFrames(pics, await page.evaluate(() => FacePuzzlePaint.ops));
  const results = await compare(page, frames, [600, 600]);
  results.forEach((r, i) => {
    assert.ok(r.inked > 2000, `${frames[i].name}: painted (${r.inked} pixels)`);
    assert.ok(r.far < 0.02, `${frames[i].name}: ${(r.far * 100).toFixed(2)} % of the painted pixels differ`);
  });
  await context.close();
});

// The next recorded frame with at least minQuads quads, read by the page's decoder: its
// commands, strings and the kinds of command in it.
function grabFrame(page, minQuads) {
  return page.evaluate((minQuads) => new Promise((resolve) => {
    const next = () => FacePuzzleHost.screen.afterPaint((p, ops, strings) => {
      const seen = {};
      const counter = {};
      for (const { method } of Object.values(FacePuzzlePaint.ops)) counter[method] = () => { seen[method] = (seen[method] || 0) + 1; };
      FacePuzzlePaint.decode(ops, strings, counter);
      if ((seen.quad || 0) >= minQuads) resolve({ ops: Array.from(ops), strings: strings.slice(), kinds: Object.keys(seen) });
      else next();
    });
    next();
  }), minQuads);
}

test("both painters paint a level in the middle of a drag and the win screen's confetti alike", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=1&renderer=2d");
  const d = await t.settled(page);
  const pairs = t.linePairs(d);
  // The first pair joined slowly, the frame taken while the line follows the finger.
  const [from, to] = pairs[0];
  assert.equal(await page.evaluate((s) => window.facepuzzle.script(s), `0 drag ${from[0]} ${from[1]} ${to[0]} ${to[1]} 1.5`), "");
  await page.waitForTimeout(700);
  const dragging = await grabFrame(page, 1);
  await page.waitForTimeout(1200);
  const rest = pairs.slice(1).map(([a, b], i) => `${i * 0.6} drag ${a[0]} ${a[1]} ${b[0]} ${b[1]} 0.3`).join("\n");
  assert.equal(await page.evaluate((s) => window.facepuzzle.script(s), rest), "");
  // Once the level is won the lines stay as they are: the many quads then are the confetti.
  await t.until(page, (x) => x.settings.SAVELEVEL === 1, "the level won");
  const confetti = await grabFrame(page, 40);
  for (const kind of ["background", "picture", "rounded", "quad", "label"])
    assert.ok(dragging.kinds.includes(kind) && confetti.kinds.includes(kind), `both frames have commands of kind ${kind}`);
  const results = await compare(page, [dragging, confetti], [390 * t.DPR, 844 * t.DPR]);
  for (const [i, name] of ["the drag", "the confetti"].entries()) {
    assert.ok(results[i].inked > 100000, `${name}: painted`);
    assert.ok(results[i].far < 0.01, `${name}: ${(results[i].far * 100).toFixed(2)} % of the painted pixels differ`);
  }
  await context.close();
});

// WebGL that a browser has not got, or draws in software.
const noWebGL = () => {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return kind === "webgl" || kind === "webgl2" ? null : get.call(this, kind, ...rest);
  };
};
// A graphics chip's name where the page asks (workers are left out: the page's own look is the one
// this can change).
const onAChip = () => {
  window.Worker = undefined;
  for (const C of [WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
    const get = C.prototype.getParameter;
    C.prototype.getParameter = function (p) { return p === 0x9246 || p === this.RENDERER ? "Test GPU 1000" : get.call(this, p); };
  }
};
// Counts the WebGL contexts the page itself makes.
const countWebGL = () => {
  const get = HTMLCanvasElement.prototype.getContext;
  window.webglMade = 0;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const c = get.call(this, kind, ...rest);
    if (c && /webgl/.test(kind)) ++window.webglMade;
    return c;
  };
};

test("the painter picked: WebGL on a graphics chip, Canvas 2D where WebGL is software or missing", async () => {
  const cases = [
    { name: "a graphics chip", init: onAChip, query: "", want: "gl" },
    // Found out in a worker: the page makes no WebGL context of its own.
    { name: "WebGL in software (this machine's)", init: countWebGL, query: "", want: "2d", made: 0 },
    { name: "no WebGL, asked for", init: noWebGL, query: "&renderer=gl", want: "2d" },
    { name: "Canvas 2D asked for on a chip", init: onAChip, query: "&renderer=2d", want: "2d" },
  ];
  await Promise.all(cases.map(async (c) => {
    const context = await t.phone(browser);
    if (c.init) await context.addInitScript(c.init);
    const page = await t.open(context, server.url + "?seed=1" + c.query);
    // The default starts with Canvas 2D and looks for WebGL once the game runs.
    await page.waitForFunction(() => FacePuzzleHost.screen.decided());
    assert.equal(await firstScreenShown(page, c.name), c.want, c.name);
    if ("made" in c) assert.equal(await page.evaluate(() => window.webglMade), c.made, c.name + ": WebGL contexts of the page");
    assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), [], c.name);
    await context.close();
  }));
});

test("a lost WebGL context: Canvas 2D paints until it is back, and for good after a few losses", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=1&renderer=gl");
  assert.equal(await firstScreenShown(page, "before the loss"), "gl");
  // The extension is not handed out while the context is lost: kept from before.
  await page.evaluate(() => { window.loseContext = FacePuzzleHost.screen.gl().gl.getExtension("WEBGL_lose_context"); });
  const lose = (how) => page.evaluate((h) => (h === "lose" ? window.loseContext.loseContext() : window.loseContext.restoreContext()), how);
  const glShown = () => page.evaluate(() => getComputedStyle(document.querySelector("canvas.paint-gl")).display !== "none");
  for (let loss = 1; loss <= 3; ++loss) {
    await lose("lose");
    // The very next frame is painted, by Canvas 2D, and the lost canvas is out of sight.
    assert.equal(await page.evaluate(() => new Promise((r) => FacePuzzleHost.screen.afterPaint((p) => r(p.kind)))), "2d", `loss ${loss}`);
    assert.equal(await glShown(), false, `loss ${loss}: the lost canvas is hidden`);
    assert.equal(await firstScreenShown(page, `lost ${loss}`), "2d");
    await lose("restore");
    await page.waitForFunction(() => !FacePuzzleHost.screen.gl().lost());
    await page.waitForTimeout(100);
    const want = loss < 3 ? "gl" : "2d";
    assert.equal(await firstScreenShown(page, `restored ${loss}`), want, `restored after loss ${loss}`);
    assert.equal(await glShown(), want === "gl", `restored after loss ${loss}: WebGL shown`);
  }
  assert.equal(page.lines.filter((l) => /lost 3 times/.test(l)).length, 1, "the console says once that WebGL is given up");
  await context.close();
});
