// The page in the player's language: ?lang= and the browser's languages pick it, the loading
// screen speaks it before the game's scripts run, the labels are drawn in that language's face
// cut at build time (the only text face fetched before the first frame) with its shaping, Arabic
// right to left with the HUD mirrored, every text fits its box, and a language chosen in the
// settings survives a reload. FP_SHOTS=DIR keeps screenshots there.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const t = require("./support");

const langDir = path.join(__dirname, "../../content/lang");
const words = (code) => JSON.parse(fs.readFileSync(path.join(langDir, code + ".json"), "utf8"));
const faceOf = (code) => JSON.parse(fs.readFileSync(path.join(langDir, "languages.json"), "utf8")).languages.find((l) => l.code === code).font;
const levelText = (code, n) => words(code)["hud.level"].replace("{n}", n);
const shot = async (page, name) => {
  if (process.env.FP_SHOTS) await page.screenshot({ path: path.join(process.env.FP_SHOTS, name + ".png") });
};
const at = (d, p) => d.objects.find((o) => o.path === p).screen;
const has = (d, p) => d.objects.some((o) => o.path === p);
// A control is on screen and neither it nor a panel it is on still grows in (a busy machine
// takes its time).
const still = (d, p) => has(d, p) && d.objects.every((o) => !(p + "/").startsWith(o.path + "/") ||
  (Math.abs(o.scale[0]) > 0.99 && !(o.drawn_scale && Math.abs(o.drawn_scale[0] - 1) > 0.01)));
async function tapStill(page, finger, p) {
  const d = await t.until(page, (x) => still(x, p), p + " on screen");
  await page.waitForTimeout(200);
  await finger.tap(at(d, p));
  return d;
}

// A phone that notes what the page showed once its HTML was read (before the game's code ran):
// the loading line, the page's language and direction.
async function phone(browser, more) {
  const context = await t.phone(browser, more);
  await context.addInitScript(() => {
    document.addEventListener("DOMContentLoaded", () => {
      const say = document.getElementById("say"), root = document.documentElement;
      window.seenLoading = { say: say ? say.textContent : null, lang: root.lang, dir: root.dir };
    });
  });
  return context;
}
// The text faces the page fetched before its first frame, by file name.
const facesBeforeFirstFrame = (page) => page.evaluate(() => {
  const first = performance.getEntriesByName("facepuzzle-first-frame")[0].startTime;
  return performance.getEntriesByType("resource").filter((r) => r.startTime < first).map((r) => r.name.split("/").pop())
    .filter((n) => /\.(woff2|ttf|otf)$/.test(n)).sort();
});
// The language's whole face comes after the first frame.
const wholeFace = (page, face) => page.waitForFunction((f) =>
  [...document.fonts].some((x) => x.family === "FP-" + f && x.status === "loaded"), face, { timeout: 15000 });
const labels = (page) => page.evaluate(() => window.facepuzzle.labels());

// Every label of the frame inside its box and no smaller than half its size.
function assertFits(list, what) {
  assert.ok(list.length > 0, what + ": labels were drawn");
  for (const l of list) {
    assert.ok(l.size[0] <= l.box[0] + 1 && l.size[1] <= l.box[1] + 1,
              `${what}: "${l.text}" (${l.size.map(Math.round)}) fits its box (${l.box.map(Math.round)})`);
    assert.ok(l.scale >= 0.5, `${what}: "${l.text}" drawn at ${l.scale} of its size`);
  }
}

test("?lang= speaks the language from the loading screen on, in its own face alone", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    for (const code of ["ja", "hi", "ar", "de"]) {
      const context = await phone(browser);
      const page = await t.open(context, server.url + "?seed=1&lang=" + code);
      const d = await t.settled(page);
      const face = faceOf(code);
      assert.equal(d.language, code);
      assert.equal(t.text(d, "levelLabel"), levelText(code, 1));
      assert.deepEqual(await page.evaluate(() => window.seenLoading),
                       { say: words(code)["page.loading"], lang: code, dir: code === "ar" ? "rtl" : "ltr" },
                       code + ": the loading screen as the HTML was read");
      assert.deepEqual(await facesBeforeFirstFrame(page), ["first-" + face + ".woff2"],
                       code + ": only its face's first screen came before the first frame");
      const drawn = await labels(page);
      const level = drawn.find((l) => l.text === levelText(code, 1));
      assert.ok(level, code + ": the level label was drawn");
      assert.equal(level.face, face);
      await wholeFace(page, face);
      const others = await page.evaluate((f) => [...document.fonts].map((x) => x.family)
        .filter((x) => !x.startsWith("FP-" + f) && !x.endsWith("-names")), face);
      assert.deepEqual(others, [], code + ": of the other faces only the languages' names");
      await shot(page, "lang-" + code + "-level1");
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
});

test("the browser's languages: the first the game speaks is the one it speaks", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await phone(browser);
    // Esperanto first: the game does not speak it, so Hindi, the next.
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, "languages", { get: () => ["eo", "hi-IN", "en-US"] });
      Object.defineProperty(Navigator.prototype, "language", { get: () => "eo" });
    });
    const page = await t.open(context, server.url + "?seed=1");
    const d = await t.settled(page);
    assert.equal(d.language, "hi");
    assert.equal(t.text(d, "levelLabel"), levelText("hi", 1));
    assert.equal((await page.evaluate(() => window.seenLoading)).say, words("hi")["page.loading"]);
    assert.deepEqual(await facesBeforeFirstFrame(page), ["first-hi.woff2"]);
    await wholeFace(page, "hi");
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

test("Arabic right to left with the HUD mirrored; Arabic and Hindi shaped by their cut faces", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const seen = {};
    for (const code of ["en", "ar", "hi"]) {
      const context = await phone(browser);
      const page = await t.open(context, server.url + "?seed=1&lang=" + code);
      const d = await t.settled(page);
      seen[code] = { d, labels: await labels(page), width: d.screen.width };
      if (code !== "en") {
        // Shaped: joined letters and conjuncts take other widths than the same letters kept
        // apart (a zero-width non-joiner between each), which a face without its shaping
        // tables would not give.
        // (Hindi: a text with a conjunct, which the non-joiner breaks up.)
        const text = code === "hi" ? Object.values(words(code)).find((v) => v.includes("\u094D")) : words(code)["guide.lines"];
        const widths = await page.evaluate(([f, s]) => {
          const ctx = document.createElement("canvas").getContext("2d");
          ctx.font = 'bold 100px "FP-' + f + '"';
          return [ctx.measureText(s).width, ctx.measureText([...s].join("\u200C")).width];
        }, [faceOf(code), text]);
        assert.ok(Math.abs(widths[0] - widths[1]) > 5, `${code}: "${text}" is shaped (${widths})`);
      }
      await context.close();
    }
    const { d, labels: drawn, width } = seen.ar;
    assert.equal(d.direction, "rtl");
    for (const l of drawn.filter((x) => x.face === "ar")) assert.equal(l.direction, "rtl", `"${l.text}" is drawn right to left`);
    for (const l of seen.hi.labels) assert.equal(l.direction, "ltr", `"${l.text}" is drawn left to right`);
    for (const p of ["Canvas/HUD/settingsButton", "Canvas/HUD/dailyButton"]) {
      const en = at(seen.en.d, p), ar = at(d, p);
      assert.ok(Math.abs(ar[0] - (width - en[0])) < 3, `${p} mirrored: ${en} in English, ${ar} in Arabic`);
      assert.ok(Math.abs(ar[1] - en[1]) < 3, `${p} at the same height`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
});

test("texts fit their boxes: shrunk as far as half their size, in every panel a player opens", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await phone(browser);
    const page = await t.open(context, server.url + "?seed=1&lang=de");
    // The painter's fit: a long word in a narrow box, lines too many for a low one, and a box
    // too small for even half the size.
    const fits = await page.evaluate(() => {
      const ctx = document.createElement("canvas").getContext("2d");
      const f = (text, w, h, size) => {
        const r = FacePuzzlePaint.fit(ctx, text, w, h, size, true, "latin");
        return { size: r.size, width: r.width, height: r.height };
      };
      return {
        word: f("Datenschutzerklärung", 450, 100, 60), wide: f("Datenschutzerklärung", 3000, 100, 60),
        tall: f("Verbinde die Paare und finde jedes Paar", 400, 80, 50), tiny: f("Vibrationsalarm", 40, 20, 60),
      };
    });
    assert.equal(fits.wide.size, 60, "a text with room keeps its size");
    assert.ok(fits.word.size < 60 && fits.word.size >= 30 && fits.word.width <= 451, "a long word is drawn smaller: " + JSON.stringify(fits.word));
    assert.ok(fits.tall.size < 50 && fits.tall.height <= 81, "wrapped lines too tall are drawn smaller: " + JSON.stringify(fits.tall));
    assert.equal(fits.tiny.size, 30, "never below half");
    await context.close();

    for (const code of ["de", "hi", "ar", "ja"]) {
      const c = await phone(browser);
      const p = await t.open(c, server.url + "?seed=1&lang=" + code);
      await t.settled(p);
      assertFits(await labels(p), code + " level 1");
      const finger = await t.touch(p);
      await tapStill(p, finger, "Canvas/HUD/settingsButton");
      await t.until(p, (x) => still(x, "Canvas/settingsPanel/languageButton"), "the settings");
      await p.waitForTimeout(300);
      assertFits(await labels(p), code + " settings");
      await shot(p, "lang-" + code + "-settings");
      await tapStill(p, finger, "Canvas/settingsPanel/languageButton");
      await t.until(p, (x) => still(x, "Canvas/languagePanel/Lang_hi"), "the list of languages");
      await p.waitForTimeout(300);
      const list = await labels(p);
      assertFits(list, code + " languages");
      assert.equal(list.find((l) => l.text === "日本語").face, "ja", "each language's name in its own face");
      await c.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
});

test("a language chosen in the settings is spoken at once and after a reload", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await phone(browser, { locale: "en-US" });
    const page = await t.open(context, server.url + "?seed=1");
    let d = await t.settled(page);
    assert.equal(d.language, "en");
    // The other faces' cuts of the languages' names come after the first frame, before the list
    // of languages is opened.
    await page.waitForFunction(() => ["cyrillic", "ja", "ko", "zh", "ar", "hi"].every((f) =>
      [...document.fonts].some((x) => x.family === "FP-" + f + "-names" && x.status === "loaded")), null, { timeout: 15000 });
    const finger = await t.touch(page);
    await tapStill(page, finger, "Canvas/HUD/settingsButton");
    await tapStill(page, finger, "Canvas/settingsPanel/languageButton");
    await tapStill(page, finger, "Canvas/languagePanel/Lang_ja");
    d = await t.until(page, (x) => x.language === "ja", "Japanese");
    assert.equal(d.settings.Language, "j".charCodeAt(0) * 256 + "a".charCodeAt(0), "stored as the desktop stores it");
    assert.equal(t.text(d, "levelLabel"), levelText("ja", 1));
    await page.waitForFunction(() => document.documentElement.lang === "ja" &&
      [...document.fonts].some((f) => f.family === "FP-ja" && f.status === "loaded"), null, { timeout: 10000 });

    await page.reload();
    await t.waitReady(page);
    d = await t.settled(page);
    assert.equal(d.language, "ja");
    assert.equal(t.text(d, "levelLabel"), levelText("ja", 1));
    assert.equal((await page.evaluate(() => window.seenLoading)).say, words("ja")["page.loading"], "the loading screen speaks it");
    assert.deepEqual(await facesBeforeFirstFrame(page), ["first-ja.woff2"]);
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

test("a page that cannot load says so in the player's language", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await phone(browser);
    await context.route(/facepuzzle\.wasm$/, (r) => r.abort());
    const page = await context.newPage();
    await page.goto(server.url + "?lang=fr");
    await page.waitForFunction(() => document.getElementById("loading").classList.contains("failed"), null, { timeout: 30000 });
    const said = await page.locator("#say").innerText();
    const [before, after] = words("fr")["page.load_failed"].split("{why}");
    assert.ok(said.startsWith(before) && said.endsWith(after) && said.includes("facepuzzle.wasm"), said);
    assert.equal(await page.locator("#retry").innerText(), words("fr")["page.retry"]);
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});
