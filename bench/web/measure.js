// Figures of the web build in headless chromium in phone emulation, side by side in one run:
// bytes before the first frame and in all (as sent, and gzip-compressed as a web server would
// send them), navigation to the first frame beside an empty emscripten page that paints one
// frame, and the frame times on the win screen while the confetti flies.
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

async function winScreenFrames(browser, url) {
  const context = await t.phone(browser);
  const page = await t.open(context, url + "?seed=1");
  const d = await t.until(page, (x) => t.find(x, (o) => o.tag === "Smile").every((o) => Math.abs(o.scale[0]) > 0.5), "pictures");
  const script = t.linePairs(d).map(([a, b], i) => `${i * 0.6} drag ${a[0]} ${a[1]} ${b[0]} ${b[1]} 0.3`).join("\n");
  await page.evaluate((s) => window.facepuzzle.script(s), script);
  await t.until(page, (x) => x.objects.some((o) => o.path === "Canvas/nextButton"), "the win screen");
  const before = (await page.evaluate(() => window.facepuzzle.frameTimes())).length;
  await page.waitForTimeout(2000);
  const all = await page.evaluate(() => window.facepuzzle.frameTimes());
  await context.close();
  return all.slice(before);
}

(async () => {
  const browser = await t.launch();
  const server = await t.serve();
  const emptyServer = await t.serve(process.env.FP_EMPTY_SITE);
  try {
    const game = [], empty = [];
    let files = null;
    for (let i = 0; i < runs; ++i) {
      const g = await load(browser, server.url);
      game.push(g.first);
      if (!files) files = g;
      empty.push((await load(browser, emptyServer.url + "empty.html")).first);
    }
    const before = bytes(files.files, files.first), all = bytes(files.files);
    const frames = await winScreenFrames(browser, server.url);
    console.log("web build, headless chromium, phone emulation 390x844 at 3x, " + runs + " fresh loads each");
    console.log(`bytes before the first frame: ${mb(before.raw)} as sent, ${mb(before.zipped)} gzip-compressed (aim: under 3 MB compressed)`);
    console.log(`bytes in all:                 ${mb(all.raw)} as sent, ${mb(all.zipped)} gzip-compressed (aim: under 8 MB)`);
    const gm = median(game), em = median(empty);
    console.log(`navigation to first frame:    ${gm.toFixed(0)} ms median (game) vs ${em.toFixed(0)} ms (empty emscripten page): ${(gm / em).toFixed(2)} x (aim: within 1.5 x)`);
    console.log(`win screen with confetti:     ${frames.length} frames, frame work p50 ${pct(frames, 50).toFixed(2)} ms, p95 ${pct(frames, 95).toFixed(2)} ms, max ${Math.max(...frames).toFixed(2)} ms (aim: p95 under 16.7 ms)`);
  } finally {
    await browser.close();
    await server.close();
    await emptyServer.close();
  }
})();
