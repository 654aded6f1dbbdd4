// A player's first visit on a phone: the first screen, level 1 solved with the finger, the win
// screen and NEXT, the progress kept over a reload, and the game starting again with the
// network gone; the pages of pictures in the order the levels need them.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const t = require("./support");
const fs = require("node:fs");
const path = require("node:path");

test("first screen, level 1 by touch, progress kept, offline start", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await t.phone(browser);
    const page = await t.open(context, server.url + "?seed=1");
    const first = await t.dump(page);
    assert.deepEqual(first.screen, { width: 390 * t.DPR, height: 844 * t.DPR }, "the game draws in device pixels");
    assert.equal(t.text(first, "levelLabel"), "LEVEL 1");

    // The pictures stand where the dump says once they have popped in.
    const settled = await t.settled(page);
    const label = settled.objects.find((o) => o.name === "levelLabel");
    assert.ok(await t.darkShare(page, label.screen, label.size) > 0.04, "the level label is drawn where the dump puts it");
    const pictures = t.find(settled, (o) => o.tag === "Smile");
    assert.equal(pictures.length, 6);
    // Between the two columns there is only the card: its colour is the reference.
    const at = (name) => pictures.find((p) => p.name === name).screen;
    const gap = [(at("f0")[0] + at("s0")[0]) / 2, (at("f0")[1] + at("f1")[1]) / 2];
    const card = await t.pixel(page, gap);
    assert.ok(await t.standOut(page, gap, card, 25) < 0.02, "nothing is drawn between the pictures");
    for (const p of pictures)
      assert.ok(await t.standOut(page, p.screen, card) > 0.1, `${p.sprite} is drawn at ${p.screen}`);

    // Level 1 joined with the finger, pair by pair, from the dump's positions.
    const finger = await t.touch(page);
    for (const [from, to] of t.linePairs(settled)) {
      await finger.drag(from, to);
      await page.waitForTimeout(300);
    }
    const won = await t.until(page, (d) => d.objects.some((o) => o.path === "Canvas/nextButton"), "the win screen");
    assert.ok(won.objects.some((o) => o.text === "GREAT!"), "the win screen shows");
    assert.equal(won.settings.SAVELEVEL, 1);
    assert.equal(won.settings.STARS, 10);
    // The game is heard: the touches started the page's audio, which plays the game's music.
    assert.notEqual(won.music, "", "the game plays music");
    const audio = await page.evaluate(() => ({ state: FacePuzzleHost.sound.ctx && FacePuzzleHost.sound.ctx.state,
                                               clips: FacePuzzleHost.sound.clips.size,
                                               music: FacePuzzleHost.sound.music !== null }));
    assert.deepEqual(audio, { state: "running", clips: audio.clips, music: true });
    assert.ok(audio.clips > 0, "the game's sounds reached the page");
    await page.waitForTimeout(800);  // the button takes presses once it has come in
    await finger.tap(won.objects.find((o) => o.path === "Canvas/nextButton").screen);
    await t.until(page, (d) => t.text(d, "levelLabel") === "LEVEL 2", "level 2 after NEXT");

    // The progress is in the page's storage: a reload starts at level 2 with 10 stars.
    await page.reload();
    await t.waitReady(page);
    let d = await t.dump(page);
    assert.equal(t.text(d, "levelLabel"), "LEVEL 2");
    assert.equal(t.text(d, "Stars"), "10");

    // With every file kept by the service worker, the game starts with no network at all.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).length === 1 && (await (await caches.open((await caches.keys())[0])).keys()).length > 10);
    await server.close();
    await page.reload();
    await t.waitReady(page);
    d = await t.dump(page);
    assert.equal(t.text(d, "levelLabel"), "LEVEL 2", "offline, the game starts where it was left");
    assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
  } finally {
    await browser.close();
    await server.close().catch(() => {});
  }
});

// The first screen is drawn from the first atlas pages alone: with every other page held back,
// the level's pictures are all drawn once they have popped in.
test("the first screen's pictures come with the first atlas pages", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const site = process.env.FP_WEB_SITE || path.join(__dirname, "../../build-web/site");
    const index = JSON.parse(fs.readFileSync(path.join(site, "atlas.json"), "utf8"));
    const later = new Set(index.pages.filter((p) => !p.first).map((p) => p.file));
    assert.ok(later.size > 0 && later.size < index.pages.length, "some pages are first, some come later");
    const context = await t.phone(browser);
    await context.route(/atlas-[0-9]+\.webp$/, (route) => (later.has(new URL(route.request().url()).pathname.slice(1)) ? route.abort() : route.continue()));
    const page = await t.open(context, server.url + "?seed=1");
    const settled = await t.settled(page);
    const pictures = t.find(settled, (o) => o.tag === "Smile");
    assert.equal(pictures.length, 6);
    const at = (name) => pictures.find((p) => p.name === name).screen;
    const card = await t.pixel(page, [(at("f0")[0] + at("s0")[0]) / 2, (at("f0")[1] + at("f1")[1]) / 2]);
    for (const p of pictures)
      assert.ok(await t.standOut(page, p.screen, card) > 0.1, `${p.sprite} is drawn at ${p.screen} from the first pages`);
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

// After the first frame the pages come in the order the levels first draw their pictures: with
// only the first page after the first screen's let through, level 2 has all its pictures, and
// with that page held back too it lacks some (so the check sees a page that has not come).
test("level 2's pictures come with the first page after the first screen's", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const site = process.env.FP_WEB_SITE || path.join(__dirname, "../../build-web/site");
    const index = JSON.parse(fs.readFileSync(path.join(site, "atlas.json"), "utf8"));
    const later = index.pages.filter((p) => !p.first).map((p) => p.file);
    for (const [letThrough, waits] of [[1, false], [0, true]]) {
      const held = new Set(later.slice(letThrough));
      const context = await t.phone(browser);
      await context.route(/atlas-[0-9]+\.webp$/, (route) => (held.has(new URL(route.request().url()).pathname.slice(1)) ? route.abort() : route.continue()));
      const page = await t.open(context, server.url + "?seed=1");
      const settled = await t.settled(page);
      const finger = await t.touch(page);
      for (const [from, to] of t.linePairs(settled)) {
        await finger.drag(from, to);
        await page.waitForTimeout(300);
      }
      const won = await t.until(page, (d) => d.objects.some((o) => o.path === "Canvas/nextButton"), "the win screen");
      await page.waitForTimeout(800);  // the button takes presses once it has come in
      await finger.tap(won.objects.find((o) => o.path === "Canvas/nextButton").screen);
      await t.until(page, (d) => t.text(d, "levelLabel") === "LEVEL 2", "level 2 after NEXT");
      await t.settled(page, "level 2's pictures to pop in");
      // Every page let through has come (or failed) before the check.
      await page.waitForFunction((n) => performance.getEntriesByType("resource").filter((r) => /atlas-[0-9]+\.webp$/.test(r.name)).length >= n,
                                 index.pages.length - held.size);
      await page.waitForTimeout(300);
      const waiting = await page.evaluate(() => window.facepuzzle.waitingPictures());
      if (waits) assert.ok(waiting.length > 0, "with that page held back, level 2 waits for pictures");
      else assert.deepEqual(waiting, [], "level 2 draws every picture from the pages let through");
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
});
