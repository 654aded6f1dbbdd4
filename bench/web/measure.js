// Figures of the web build in headless chromium in phone emulation, side by side in one run:
// bytes before the first frame and in all (as sent, and gzip-compressed as a web server would
// send them), navigation to the first frame beside an empty emscripten page that paints one
// frame, and the frame times on the win screen while the confetti flies, painted by Canvas 2D
// and by WebGL, in the browser as the tests run it and with the GPU path a phone takes.
// Run through tools/web_bench.sh, which builds what it needs first.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const t = require("../../tests/web/support");

const runs = Number(process.env.FP_BENCH_RUNS || 7);
const site = process.env.FP_WEB_SITE;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor((s.length * p) / 100))]; };
const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

// Navigation start to the first frame's mark, and the files fetched before it and in all.
async function load(browser, url) {
  const context = await t.phone(browser);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("facepuzzle-first-frame").length > 0, null, { timeout: 30000 });
  await page.waitForTimeout(1500);  // the rest of the pictures come after the first frame
  const r = await page.evaluate(() => {
    const first = performance.getEntriesByName("facepuzzle-first-frame")[0].startTime;
    const nav = performance.getEntriesByType("navigation")[0];
    const files = [{ name: nav.name, end: nav.responseEnd, bytes: nav.encodedBodySize }].concat(
      performance.getEntriesByType("resource").map((e) => ({ name: e.name, end: e.responseEnd, bytes: e.encodedBodySize })));
    return { first, files };
  });
  await context.close();
  return r;
}

function bytes(files, before) {
  let raw = 0, zipped = 0;
  for (const f of files) {
    if (before !== undefined && f.end > before) continue;
    let rel = new URL(f.name).pathname.replace(/^\/+/, "") || "index.html";
    if (rel.endsWith("/")) rel += "index.html";
    if (!fs.existsSync(path.join(site, rel))) continue;
    raw += f.bytes;
    zipped += gz(rel);
  }
  return { raw, zipped };
}

// The win screen of level 1 with its confetti, painted by one renderer ("2d" or "gl"). Each frame
// gives its work (game step, recording and painting, as the page times it), the time since the
// frame before (requestAnimationFrame to requestAnimationFrame: what the player sees, with the
// browser's own drawing behind it) and, with finish set, the work with the frame's drawing waited
// for (a one-pixel read, so Canvas 2D's deferred drawing and the GPU's are both counted). The
// window starts at the confetti's first frame and lasts three seconds.
async function winScreenFrames(browser, url, renderer, finish) {
  const context = await t.phone(browser);
  const page = await t.open(context, url + "?seed=1&renderer=" + renderer);
  const d = await t.settled(page);
  const painter = await page.evaluate(() => window.facepuzzle.renderer());
  if (painter !== renderer) throw new Error(`asked for the ${renderer} renderer, the page paints with ${painter}`);
  await page.evaluate((finishEach) => {
    const host = window.FacePuzzleHost, draw = host.draw, frameTime = host.frameTime;
    let last = null, quads = 0;
    const counter = {};
    for (const { method } of Object.values(FacePuzzlePaint.ops)) counter[method] = () => {};
    counter.quad = () => ++quads;
    window.benchFrames = [];
    host.draw = (ops, strings, count) => { last = ops; draw(ops, strings, count); };
    host.frameTime = (ms) => {
      frameTime(ms);
      quads = 0;
      FacePuzzlePaint.decode(last, [], counter);
      window.benchFrames.push([performance.now(), ms, quads]);
    };
    host.finishEachFrame(finishEach);
  }, finish);
  const script = t.linePairs(d).map(([a, b], i) => `${i * 0.6} drag ${a[0]} ${a[1]} ${b[0]} ${b[1]} 0.3`).join("\n");
  const pairs = t.linePairs(d).length;
  const started = await page.evaluate((s) => { window.facepuzzle.script(s); return performance.now(); }, script);
  await t.until(page, (x) => x.objects.some((o) => o.path === "Canvas/nextButton"), "the win screen");
  await page.waitForTimeout(2500);
  const all = await page.evaluate(() => window.benchFrames);
  await context.close();
  // Once the last line is drawn, the many quads are the confetti's (a line being drawn is many too).
  const drawn = started + ((pairs - 1) * 0.6 + 0.3) * 1000 + 100;
  const first = all.findIndex((f) => f[0] > drawn && f[2] >= 20);
  if (first < 1) throw new Error("no confetti on the win screen");
  const win = all.filter((f, i) => i >= first && f[0] < all[first][0] + 3000);
  return { work: win.map((f) => f[1]), intervals: win.map((f) => f[0] - all[all.indexOf(f) - 1][0]), quads: Math.max(...win.map((f) => f[2])) };
}

// The yardstick for frame to frame: a page that does nothing but fill its full-screen canvas once
// an animation frame, for three seconds, in the same phone emulation.
async function fillOnlyFrames(browser) {
  const context = await t.phone(browser);
  const page = await context.newPage();
  await page.setContent("<style>html,body{margin:0;height:100%}canvas{display:block;width:100%;height:100%}</style><canvas></canvas>");
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const c = document.querySelector("canvas");
    c.width = Math.round(c.clientWidth * devicePixelRatio);
    c.height = Math.round(c.clientHeight * devicePixelRatio);
    const g = c.getContext("2d", { alpha: false });
    const times = [];
    const frame = () => {
      times.push(performance.now());
      g.fillStyle = times.length % 2 ? "#9ad8ff" : "#9ad8fe";
      g.fillRect(0, 0, c.width, c.height);
      if (times[times.length - 1] - times[0] < 3000) requestAnimationFrame(frame);
      else resolve(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(frame);
  }));
  await context.close();
  return intervals;
}

// The win screen's figures in one browser: both renderers on the same win screen, taking turns,
// a few times each.
async function winScreen(browser, url, wins) {
  const painted = {};
  for (let i = 0; i < wins; ++i) {
    for (const renderer of ["2d", "gl"]) {
      for (const finish of [false, true]) {
        const r = await winScreenFrames(browser, url, renderer, finish);
        const p = (painted[renderer + finish] = painted[renderer + finish] || { work: [], intervals: [], quads: 0 });
        p.work.push(...r.work);
        p.intervals.push(...r.intervals);
        p.quads = Math.max(p.quads, r.quads);
      }
    }
  }
  const ms = (xs) => `p50 ${pct(xs, 50).toFixed(2)} p95 ${pct(xs, 95).toFixed(2)} max ${Math.max(...xs).toFixed(2)} ms`;
  console.log(`  a page that only fills its canvas each frame: frame to frame ${ms(await fillOnlyFrames(browser))}`);
  for (const [renderer, name] of [["2d", "Canvas 2D"], ["gl", "WebGL"]]) {
    const plain = painted[renderer + false], finished = painted[renderer + true];
    console.log(`  ${name}: ${plain.work.length} frames, up to ${plain.quads} confetti quads`);
    console.log(`    frame work:                  ${ms(plain.work)}`);
    console.log(`    frame to frame (rAF):        ${ms(plain.intervals)}`);
    console.log(`    frame work, drawing waited:  ${ms(finished.work)}`);
    console.log(`    frame to frame, waited:      ${ms(finished.intervals)}`);
  }
}

// How the browser draws: as the tests run it (no graphics chip: Canvas 2D, compositing and WebGL
// all in software, WebGL on SwiftShader), and with SwiftShader standing in for a graphics chip
// for all of them, as a phone draws (Canvas 2D, compositing and WebGL on "the GPU").
const browsers = [
  ["headless chromium as the tests run it (software Canvas 2D and compositing, WebGL on SwiftShader)", []],
  ["headless chromium with SwiftShader as the GPU for Canvas 2D, compositing and WebGL (a phone's way, on a CPU)",
   ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--enable-gpu-rasterization"]],
];

(async () => {
  const browser = await t.launch();
  const server = await t.serve();
  const emptyServer = await t.serve(process.env.FP_EMPTY_SITE);
  try {
    const game = [], empty = [], gl = [];
    let files = null;
    for (let i = 0; i < runs; ++i) {
      const g = await load(browser, server.url);
      game.push(g.first);
      if (!files) files = g;
      empty.push((await load(browser, emptyServer.url + "empty.html")).first);
      gl.push((await load(browser, server.url + "?renderer=gl")).first);
    }
    const before = bytes(files.files, files.first), all = bytes(files.files);
    console.log("web build, headless chromium, phone emulation 390x844 at 3x, " + runs + " fresh loads each");
    console.log(`bytes before the first frame: ${mb(before.raw)} as sent, ${mb(before.zipped)} gzip-compressed (aim: under 3 MB compressed)`);
    console.log(`bytes in all:                 ${mb(all.raw)} as sent, ${mb(all.zipped)} gzip-compressed (aim: under 8 MB)`);
    const gm = median(game), em = median(empty);
    console.log(`navigation to first frame:    ${gm.toFixed(0)} ms median (game) vs ${em.toFixed(0)} ms (empty emscripten page): ${(gm / em).toFixed(2)} x (aim: within 1.5 x)`);
    console.log(`  with WebGL from the first frame (?renderer=gl): ${median(gl).toFixed(0)} ms median`);
    await browser.close();

    const wins = Number(process.env.FP_BENCH_WIN_RUNS || 2);
    console.log(`win screen with confetti (aim: p95 under 16.7 ms), ${wins} wins per renderer, three seconds from the confetti's first frame:`);
    for (const [name, args] of browsers) {
      console.log(name + ":");
      const b = await t.launch(args);
      try { await winScreen(b, server.url, wins); } finally { await b.close(); }
    }
  } finally {
    await server.close();
    await emptyServer.close();
  }
})();
