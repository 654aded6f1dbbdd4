// Figures of the web build in headless chromium in phone emulation, side by side in one run:
// the bytes of a first visit as tools/web_serve.py sends them (before the first frame, and in
// all with the service worker's copy), the first frame and the first screen's pictures on Slow
// 4G with a 4x slower CPU, navigation to the first frame beside an empty emscripten page that
// paints one frame, and the frame times on the win screen while the confetti flies, painted by Canvas 2D
// and by WebGL, in the browser as the tests run it and with the GPU path a phone takes.
// Run through tools/web_bench.sh, which builds what it needs first.
"use strict";
const t = require("../../tests/web/support");

const runs = Number(process.env.FP_BENCH_RUNS || 7);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor((s.length * p) / 100))]; };
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

// Chromium DevTools' "Slow 4G" (562.5 ms round trip, 1.6 Mbit/s down, 750 kbit/s up) and a
// CPU four times slower, as a phone's first visit is audited.
const SLOW_4G = { offline: false, latency: 562.5, downloadThroughput: (1.6 * 1024 * 1024 * 0.9) / 8, uploadThroughput: (750 * 1024 * 0.9) / 8 };

// One fresh visit: navigation start to the first frame's mark (and, with pictures, to the first
// screen's pictures all on screen), and the bytes the server sent (bodies as sent, compressed
// where they were) before the first frame and in all, the service worker's copy included (with
// worker, the visit lasts until the worker runs the page with its copy kept).
async function load(browser, server, url, { slow = false, pictures = false, worker = false } = {}) {
  const context = await t.phone(browser);
  const page = await context.newPage();
  const from = server.requests().length;
  if (slow) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW_4G);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("facepuzzle-first-frame").length > 0, null, { timeout: 60000 });
  let picturesMs = null;
  if (pictures) {
    await t.until(page, t.picturesShown, "the first screen's pictures", 60000);
    picturesMs = await page.evaluate(() => performance.now());
  }
  if (worker) {
    for (const end = Date.now() + 60000; Date.now() < end; await page.waitForTimeout(200)) {
      const kept = await page.evaluate(async () => navigator.serviceWorker.controller && (await caches.keys()).length === 1);
      if (kept) break;
    }
  }
  await page.waitForTimeout(worker ? 500 : 1500);  // the rest of the pictures come after the first frame
  const r = await page.evaluate(() => ({ first: performance.getEntriesByName("facepuzzle-first-frame")[0].startTime, origin: performance.timeOrigin }));
  await context.close();
  const sent = server.requests().slice(from);
  const sum = (xs) => xs.reduce((n, x) => n + x.bytes, 0);
  return { first: r.first, picturesMs, before: sum(sent.filter((x) => x.at <= r.origin + r.first)), all: sum(sent), files: sent.length };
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
    const game = [], empty = [], gl = [], slowFirst = [], slowPictures = [];
    const visit = await load(browser, server, server.url, { worker: true });
    for (let i = 0; i < runs; ++i) {
      game.push((await load(browser, server, server.url)).first);
      empty.push((await load(browser, emptyServer, emptyServer.url + "empty.html")).first);
      gl.push((await load(browser, server, server.url + "?renderer=gl")).first);
    }
    const slowRuns = Number(process.env.FP_BENCH_SLOW_RUNS || 3);
    for (let i = 0; i < slowRuns; ++i) {
      const r = await load(browser, server, server.url, { slow: true, pictures: true });
      slowFirst.push(r.first);
      slowPictures.push(r.picturesMs);
    }
    const kb = (n) => (n / 1000).toFixed(0) + " KB";
    console.log("web build, headless chromium, phone emulation 390x844 at 3x, served by tools/web_serve.py");
    console.log(`first visit, bytes sent:      ${mb(visit.all)} in ${visit.files} responses, the service worker's copy included (aim: under 1.5 MB)`);
    console.log(`bytes before the first frame: ${kb(visit.before)} (aim: under 250 KB)`);
    console.log(`Slow 4G and a 4x slower CPU, ${slowRuns} fresh loads: first frame ${(median(slowFirst) / 1000).toFixed(2)} s median (aim: under 2.5 s), ` +
                `the first screen's pictures ${(median(slowPictures) / 1000).toFixed(2)} s (aim: under 3.5 s)`);
    const gm = median(game), em = median(empty);
    console.log(`navigation to first frame, ${runs} fresh loads each: ${gm.toFixed(0)} ms median (game) vs ${em.toFixed(0)} ms (empty emscripten page): ${(gm / em).toFixed(2)} x (aim: within 1.5 x)`);
    console.log(`  with WebGL from the first frame (?renderer=gl): ${median(gl).toFixed(0)} ms median`);
    await browser.close();

    const wins = Number(process.env.FP_BENCH_WIN_RUNS || 2);
    if (wins <= 0) return;  // FP_BENCH_WIN_RUNS=0: the loading figures only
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
