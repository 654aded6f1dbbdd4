// What the browser tests share: a local server for the web build, Debian's chromium in phone
// emulation, touch gestures through the DevTools protocol, and reads of the game's canvas.
"use strict";
const fs = require("node:fs");
const { spawn } = require("node:child_process");
const path = require("node:path");
const { chromium } = require("playwright-core");

const site = process.env.FP_WEB_SITE || path.join(__dirname, "../../build-web/site");
const chromiumPath = process.env.FP_CHROMIUM || "/usr/bin/chromium";
const DPR = 3;

// Serves the built site (or another folder) with tools/web_serve.py, the server tools/web.sh
// runs, on a free port of the loopback address. requests() lists what it answered, each
// { at (ms since 1970), path, status, bytes (the body as sent), coding }; close() cuts the
// network off.
async function serve(root = site) {
  const server = spawn("python3", [path.join(__dirname, "../../tools/web_serve.py"), "--dir", root, "--port", "0", "--log"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  process.on("exit", () => server.kill());
  const requests = [];
  let rest = "";
  const url = await new Promise((resolve, reject) => {
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error("tools/web_serve.py ended (" + code + ")")));
    server.stdout.on("data", (chunk) => {
      rest += chunk;
      let nl;
      while ((nl = rest.indexOf("\n")) >= 0) {
        const line = rest.slice(0, nl);
        rest = rest.slice(nl + 1);
        const m = /^serving (http:\/\/\S+)$/.exec(line);
        if (m) { resolve(m[1]); continue; }
        const [at, p, status, bytes, coding] = line.split(" ");
        requests.push({ at: Number(at) * 1000, path: p, status: Number(status), bytes: Number(bytes), coding: coding === "-" ? null : coding });
      }
    });
  });
  let closed = null;
  return {
    url,
    requests: () => requests.slice(),
    close: () => closed || (closed = new Promise((resolve) => {
      if (server.exitCode !== null || server.signalCode !== null) return resolve();
      server.on("exit", () => resolve());
      server.kill();
    })),
  };
}

async function launch(args = []) {
  if (!fs.existsSync(path.join(site, "facepuzzle.wasm"))) throw new Error(`no web build in ${site} (run tools/web.sh --build-only)`);
  return chromium.launch({ executablePath: chromiumPath, headless: true, args });
}

// A phone: 390 x 844 points at three device pixels each, touch; more: other context options
// (a locale).
async function phone(browser, more = {}) {
  return browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: DPR, isMobile: true, hasTouch: true, ...more });
}

// Opens the game and waits for its first frame; console lines are collected in page.lines.
async function open(context, url) {
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  await page.goto(url);
  await waitReady(page);
  return page;
}

async function waitReady(page) {
  await page.waitForFunction(() => window.facepuzzle && window.facepuzzle.firstFrameMs() !== null, null, { timeout: 30000 });
}

const dump = (page) => page.evaluate(() => window.facepuzzle.dump());
const find = (d, test) => d.objects.filter(test);
const text = (d, name) => (d.objects.find((o) => o.name === name && "text" in o) || {}).text;

// Waits until the game's state satisfies a test of its dump; returns that dump.
async function until(page, test, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let d;
  while (Date.now() < end) {
    d = await dump(page);
    if (test(d)) return d;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// A finger on the screen, in the dump's pixels (device pixels, origin top left).
async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, p) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x: p[0] / DPR, y: p[1] / DPR, id: 1 }] });
  return {
    async drag(from, to, steps = 12) {
      await send("touchStart", from);
      for (let i = 1; i <= steps; ++i) {
        await send("touchMove", [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps]);
        await page.waitForTimeout(16);
      }
      await page.waitForTimeout(50);
      await send("touchEnd", to);
    },
    async tap(at) {
      await send("touchStart", at);
      await page.waitForTimeout(60);
      await send("touchEnd", at);
    },
  };
}

// Reads of the game's canvas are of the next frame painted, whichever painter draws it.
// Share of the pixels in a square of the game's canvas around a point that stand out from a
// reference colour (the card or sky behind the pictures) by more than a little.
async function standOut(page, at, reference, half = 40) {
  return page.evaluate(async ([x, y, h, ref]) => {
    const px = await window.facepuzzle.pixels(x - h, y - h, 2 * h, 2 * h);
    let n = 0;
    for (let i = 0; i < px.length; i += 4)
      if (Math.max(Math.abs(px[i] - ref[0]), Math.abs(px[i + 1] - ref[1]), Math.abs(px[i + 2] - ref[2])) > 40) ++n;
    return n / (px.length / 4);
  }, [at[0], at[1], half, reference]);
}

// The colour of one pixel of the game's canvas.
async function pixel(page, at) {
  return page.evaluate(async ([x, y]) => Array.from(await window.facepuzzle.pixels(x, y, 1, 1)), at);
}

// Share of dark pixels in a box of the canvas (centre, size): label text on a light pill.
async function darkShare(page, center, size) {
  return page.evaluate(async ([x, y, w, h]) => {
    const px = await window.facepuzzle.pixels(x - w / 2, y - h / 2, w, h);
    let dark = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] < 200) ++dark;
    return dark / (px.length / 4);
  }, [center[0], center[1], size[0], size[1]]);
}

// The line level's pairs from the dump: the screen positions of f i and s j that belong together.
function linePairs(d) {
  const level = d.objects.find((o) => (o.components || []).some((c) => c.perm1));
  const { perm1, perm2 } = level.components.find((c) => c.perm1);
  const at = (name) => d.objects.find((o) => o.tag === "Smile" && o.name === name).screen;
  return perm1.map((p, i) => [at("f" + i), at("s" + perm2.indexOf(p))]);
}

// The level's pictures are all on screen at full size: they pop in one after another after the
// level appears, drawn scaled ("drawn_scale" in the dump) while they grow.
const shown = (o) => Math.abs(o.scale[0]) > 0.5 && !(o.drawn_scale && Math.abs(o.drawn_scale[0]) < 0.9);
const picturesShown = (d) => find(d, (o) => o.tag === "Smile").length > 0 && find(d, (o) => o.tag === "Smile").every(shown);
const settled = (page, what = "the pictures to appear") => until(page, picturesShown, what);

module.exports = { serve, launch, phone, open, waitReady, dump, find, text, until, touch, standOut, pixel, darkShare, linePairs,
                   picturesShown, settled, DPR };
