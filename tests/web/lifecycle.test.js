// The page's life: a hidden page runs no frames and the game hears of it, damaged stored data
// gives a fresh start with one console line and is kept aside, and a second tab of the game
// says that it does not save until the first one closes; sounds that cannot be made leave the
// game playing silent.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const t = require("./support");

let server, browser;
test.before(async () => { server = await t.serve(); browser = await t.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

// Headless chromium shows every page; the page is told it is hidden as a browser would.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("a hidden page runs no frames and the game pauses", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=2");
  await page.waitForTimeout(300);
  await setHidden(page, true);
  const before = await page.evaluate(() => window.facepuzzle.frames());
  const gameTime = (await t.dump(page)).time;
  await page.waitForTimeout(1000);
  assert.equal(await page.evaluate(() => window.facepuzzle.frames()), before, "no frame ran while hidden");
  assert.equal((await t.dump(page)).time, gameTime, "no game time passed while hidden");
  await setHidden(page, false);
  await page.waitForTimeout(500);
  const after = await page.evaluate(() => window.facepuzzle.frames());
  assert.ok(after > before + 5, `frames run again once shown (${before} -> ${after})`);
  const d = await t.dump(page);
  assert.ok(d.time > gameTime && d.time - gameTime < 1, "the hidden second is not counted as game time");
  await context.close();
});

test("damaged stored data: a fresh start, one console line, the data kept aside", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=3");
  const damaged = '{"SAVELEVEL": 7, "STARS": ';
  await page.evaluate((v) => localStorage.setItem("facepuzzle.settings", v), damaged);
  page.lines.length = 0;
  await page.reload();
  await t.waitReady(page);
  const d = await t.dump(page);
  assert.equal(t.text(d, "levelLabel"), "LEVEL 1");
  const said = page.lines.filter((l) => l.includes("damaged"));
  assert.equal(said.length, 1, "one console line: " + JSON.stringify(page.lines));
  assert.match(said[0], /kept them aside as "facepuzzle\.settings\.damaged"/);
  assert.equal(await page.evaluate(() => localStorage.getItem("facepuzzle.settings.damaged")), damaged);
  // The fresh start replaces the damage, so the next visit starts without a word.
  assert.equal(await page.evaluate(() => localStorage.getItem("facepuzzle.settings")), "{}");
  page.lines.length = 0;
  await page.reload();
  await t.waitReady(page);
  assert.deepEqual(page.lines.filter((l) => l.includes("damaged")), []);
  await context.close();
});

test("sounds that cannot be made: the game plays on silent and says so in one line", async () => {
  const cases = [
    ["no sound maker", (route) => route.fulfill({ status: 404 }), /the sound maker failed/],
    ["a damaged pack", (route) => route.fulfill({ status: 200, contentType: "text/javascript",
      body: "const b = new Uint8Array([70, 80, 83, 79, 85, 78, 68, 49, 5, 0, 0, 0]); postMessage(b.buffer, [b.buffer]);" }), /cut short/],
  ];
  for (const [what, reply, says] of cases) {
    const context = await t.phone(browser);
    await context.route("**/soundworker.js", reply);
    const page = await t.open(context, server.url + "?seed=4");
    // The sounds go to the game with the first touch (on the sky below the card).
    await page.waitForTimeout(1000);
    await (await t.touch(page)).tap([150, 2450]);
    const end = Date.now() + 10000;
    const said = () => page.lines.filter((l) => l.includes("sounds could not be made"));
    while (said().length === 0 && Date.now() < end) await page.waitForTimeout(100);
    assert.equal(said().length, 1, `${what}: one console line: ${JSON.stringify(page.lines)}`);
    assert.match(said()[0], says, what);
    assert.match(said()[0], /playing without sound/, what);
    // Frames go on (however slowly a loaded machine runs them).
    const before = await page.evaluate(() => window.facepuzzle.frames());
    await page.waitForFunction((n) => window.facepuzzle.frames() > n + 5, before, { timeout: 15000 });
    assert.equal(await page.evaluate(() => FacePuzzleHost.sound.clips.size), 0, `${what}: no clip reached the page`);
    assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), [], what);
    await context.close();
  }
});

// The sounds are made after the first frame, off the page's thread, and go to the game with the
// player's first touch, when audio may start: none is handed over before it.
test("the sounds reach the game with the first touch", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=4");
  await page.waitForFunction(() => FacePuzzleHost.sound.madeMs !== null, null, { timeout: 20000 });
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => FacePuzzleHost.sound.clips.size), 0, "made, not yet handed over");
  await (await t.touch(page)).tap([150, 2450]);
  await page.waitForFunction(() => FacePuzzleHost.sound.clips.size > 0, null, { timeout: 10000 });
  assert.deepEqual(page.lines.filter((l) => /sounds could not|pageerror/.test(l)), []);
  await context.close();
});

// Wins the line level on screen through the automation interface; returns the dump after it.
async function winByScript(page, level) {
  const d = await t.settled(page);
  const lines = t.linePairs(d).map(([a, b], i) => `${i} drag ${a[0]} ${a[1]} ${b[0]} ${b[1]} 0.3`).join("\n");
  assert.equal(await page.evaluate((s) => window.facepuzzle.script(s), lines), "");
  return t.until(page, (x) => x.settings.SAVELEVEL === level, `level ${level} won by the script`);
}

// The game's notice that this tab does not save, and why.
const tabNotice = (d) => d.objects.find((o) => o.path === "Canvas/saveNotice/Banner/Reason");

test("a second tab says it does not save and leaves the first tab's progress alone", async () => {
  const context = await t.phone(browser);
  const first = await t.open(context, server.url + "?seed=4");
  await winByScript(first, 1);
  await first.waitForFunction(() => JSON.parse(localStorage.getItem("facepuzzle.settings") || "{}").SAVELEVEL === 1);
  const second = await t.open(context, server.url + "?seed=4");
  assert.equal(await first.evaluate(() => window.facepuzzle.secondTab), false);
  assert.equal(await second.evaluate(() => window.facepuzzle.secondTab), true);
  const said = await t.until(second, (x) => tabNotice(x) !== undefined, "the second tab's notice");
  assert.equal(tabNotice(said).text_id, "save.why.other_tab");
  assert.match(tabNotice(said).text, /open in another tab/);
  assert.equal(tabNotice(await t.dump(first)), undefined, "the first tab saves and says nothing");
  // The second tab reads the saves and plays on, but what it wins stays in its memory.
  assert.equal(t.text(await t.dump(second), "levelLabel"), "LEVEL 2");
  const won = await winByScript(second, 2);
  assert.equal(won.settings.SAVELEVEL, 2);
  await second.waitForTimeout(500);
  const stored = JSON.parse(await first.evaluate(() => localStorage.getItem("facepuzzle.settings")));
  assert.equal(stored.SAVELEVEL, 1, "the first tab's saves are untouched");

  // The first tab closes: the second owns the saves, starts again from what was stored (its
  // own unsaved win is gone) and saves what it wins from now on.
  await first.close();
  await second.waitForFunction(() => window.facepuzzle.secondTab === false, null, { timeout: 10000 });
  await t.until(second, (x) => tabNotice(x) === undefined, "the notice gone");
  const fresh = await t.until(second, (x) => t.text(x, "levelLabel") === "LEVEL 2" && x.settings.SAVELEVEL === 1, "the stored state");
  assert.equal(fresh.settings.STARS, 10);
  await winByScript(second, 2);
  await second.waitForFunction(() => JSON.parse(localStorage.getItem("facepuzzle.settings") || "{}").SAVELEVEL === 2);
  await context.close();
});

// What a second tab says stays clear of the HUD (the hint control, the level, the stars) on
// phones of every shape, also turned sideways: the game's own notice, and the page's if shown.
test("a second tab's notice keeps clear of the HUD", async () => {
  const phones = [{ width: 390, height: 844 }, { width: 360, height: 640 }, { width: 844, height: 390 }];
  const overlap = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  const box = (o) => ({ what: o.path, x0: o.screen[0] - o.size[0] / 2, y0: o.screen[1] - o.size[1] / 2,
                        x1: o.screen[0] + o.size[0] / 2, y1: o.screen[1] + o.size[1] / 2 });
  for (const viewport of phones) {
    const shape = `${viewport.width}x${viewport.height}`;
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const first = await t.open(context, server.url + "?seed=4");
    const second = await t.open(context, server.url + "?seed=4");
    assert.equal(await second.evaluate(() => window.facepuzzle.secondTab), true, shape);
    const d = await t.until(second, (x) => tabNotice(x) !== undefined, `${shape}: the second tab's notice`);
    const hud = d.objects.filter((o) => o.path.startsWith("Canvas/HUD/") && o.size && o.color && (o.alpha ?? 1) > 0 &&
                                        o.size[0] > 0 && o.size[1] > 0).map(box);
    assert.ok(hud.some((b) => /hintButton|LevelPill|StarsPill/.test(b.what)), `${shape}: the HUD is on screen`);
    const says = [box(d.objects.find((o) => o.path === "Canvas/saveNotice/Banner"))];
    if (await second.locator("#notice").isVisible()) {
      const r = await second.locator("#notice").boundingBox();
      says.push({ what: "the page's notice", x0: r.x * 3, y0: r.y * 3, x1: (r.x + r.width) * 3, y1: (r.y + r.height) * 3 });
    }
    for (const n of says)
      for (const h of hud) assert.ok(!overlap(n, h), `${shape}: ${n.what} lies over ${h.what}`);
    await context.close();
  }
});

// A save the browser refuses (a full quota): the game says so on the page and keeps the
// progress; the notice goes once a save works, and a page closing tries once more, with no
// frame left to do it.
test("saves the browser refuses: the game says so, keeps the progress and tries again on close", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=6");
  const notice = (d) => d.objects.find((o) => o.path === "Canvas/saveNotice/Banner/Reason");
  assert.equal(notice(await t.dump(page)), undefined, "no notice while saves work");
  await page.evaluate(() => {
    const real = Storage.prototype.setItem;
    window.fpRealSetItem = real;
    Storage.prototype.setItem = function (k, v) {
      if (k === "facepuzzle.settings") throw new DOMException("full", "QuotaExceededError");
      return real.call(this, k, v);
    };
  });
  await winByScript(page, 1);
  const d = await t.until(page, (x) => notice(x) !== undefined, "the notice");
  assert.equal(notice(d).text_id, "save.why.full");
  assert.match(notice(d).text, /space/);
  assert.equal(await page.evaluate(() => localStorage.getItem("facepuzzle.settings")), null);

  // Room again, and the page goes away before another frame: what was won is saved at once.
  const stored = await page.evaluate(() => {
    Storage.prototype.setItem = window.fpRealSetItem;
    window.dispatchEvent(new Event("pagehide"));
    return localStorage.getItem("facepuzzle.settings");
  });
  assert.equal(JSON.parse(stored || "{}").SAVELEVEL, 1, "saved as the page closed: " + stored);
  await page.evaluate(() => window.dispatchEvent(new Event("pageshow")));
  await t.until(page, (x) => notice(x) === undefined, "the notice gone once a save worked");
  await context.close();
});

// Where the page has no lock interface (an address that is not secure, such as a phone on the
// local network over http), a heartbeat in storage stands in for it; a record there that is not
// a heartbeat must neither keep the saves from every tab nor let two tabs own them.
test("without the lock interface, a damaged owner record is no owner: the first tab saves, a second does not", async () => {
  const records = ["{not json", '{"id": 5}', JSON.stringify({ id: "elsewhere", at: 1e15 })];
  for (const record of records) {
    const context = await t.phone(browser);
    await context.addInitScript(() => Object.defineProperty(Navigator.prototype, "locks", { configurable: true, get: () => undefined }));
    const blank = await context.newPage();
    await blank.goto(server.url + "version.json");
    await blank.evaluate((r) => localStorage.setItem("facepuzzle.owner", r), record);
    const first = await t.open(context, server.url + "?seed=5");
    assert.equal(await first.evaluate(() => window.facepuzzle.secondTab), false, `${record}: the first tab owns the saves`);
    const second = await t.open(context, server.url + "?seed=5");
    assert.equal(await second.evaluate(() => window.facepuzzle.secondTab), true, `${record}: a second tab does not`);
    await context.close();
  }
});

// A phone freezes a background tab's timers, so its heartbeat goes stale and a tab opened
// meanwhile takes the saves. The frozen tab, back in front, must not take them back: it says
// so and saves nothing, and the new tab's progress stays.
test("without the lock interface, a tab frozen while another took the saves stops saving", async () => {
  const context = await t.phone(browser);
  await context.addInitScript(() => Object.defineProperty(Navigator.prototype, "locks", { configurable: true, get: () => undefined }));
  const first = await t.open(context, server.url + "?seed=6");
  const cdp = await context.newCDPSession(first);
  await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
  // Time passes for the frozen tab: its last heartbeat is a minute old, and the stored
  // progress (from elsewhere) is ahead of what it shows.
  const blank = await context.newPage();
  await blank.goto(server.url + "version.json");
  await blank.evaluate(() => {
    const r = JSON.parse(localStorage.getItem("facepuzzle.owner"));
    localStorage.setItem("facepuzzle.owner", JSON.stringify({ id: r.id, at: r.at - 60000 }));
    localStorage.setItem("facepuzzle.settings", '{"SAVELEVEL": 2, "STARS": 30}');
  });
  const second = await t.open(context, server.url + "?seed=6");
  assert.equal(await second.evaluate(() => window.facepuzzle.secondTab), false, "the new tab owns the saves");
  await winByScript(second, 3);
  await second.waitForFunction(() => JSON.parse(localStorage.getItem("facepuzzle.settings") || "{}").SAVELEVEL === 3);

  await cdp.send("Page.setWebLifecycleState", { state: "active" });
  await first.waitForFunction(() => window.facepuzzle.secondTab === true, null, { timeout: 10000 });
  await t.until(first, (x) => (tabNotice(x) || {}).text_id === "save.why.other_tab", "the frozen tab's notice");
  await first.waitForTimeout(2500);  // a heartbeat or two of the first tab
  assert.equal(await second.evaluate(() => window.facepuzzle.secondTab), false, "the new tab still owns the saves");
  // What the first tab wins (its level 1) stays in its memory.
  const record = () => second.evaluate(() => localStorage.getItem("facepuzzle.settings"));
  const stored = await record();
  assert.equal((await winByScript(first, 1)).settings.SAVELEVEL, 1);
  await first.waitForTimeout(500);
  assert.equal(await record(), stored, "the first tab wrote nothing");
  assert.equal(JSON.parse(stored).SAVELEVEL, 3);
  await context.close();
});

// The screen position of an active object by its path, once it stands still (panels grow in).
async function settled(page, path, what) {
  let last = null;
  for (let i = 0; i < 100; ++i) {
    const o = (await t.dump(page)).objects.find((x) => x.path === path);
    const now = o && JSON.stringify([o.screen, o.size]);
    if (now && now === last) return o.screen;
    last = now;
    await page.waitForTimeout(150);
  }
  throw new Error(`timed out waiting for ${what}`);
}
const tap = (page, p) => page.evaluate((s) => window.facepuzzle.script(s), `0 tap ${p[0]} ${p[1]}`);

test("the privacy and rating links open their https pages in a new tab; other links are refused", async () => {
  const context = await t.phone(browser);
  const served = [];
  await context.route("https://**/*", (route) => {
    served.push(route.request().url());
    route.fulfill({ contentType: "text/html", body: "<!doctype html><title>page</title>" });
  });
  const page = await t.open(context, server.url + "?seed=5");
  // One level from the rating prompt: it comes after the second simple level.
  await page.evaluate(() => localStorage.setItem("facepuzzle.settings", '{"SAVELEVEL": 1, "STARS": 10}'));
  await page.reload();
  await t.waitReady(page);
  const opens = async (action) => {
    const [popup] = await Promise.all([context.waitForEvent("page", { timeout: 10000 }), action()]);
    await popup.waitForLoadState();
    return popup;
  };

  // Settings, then the privacy policy.
  assert.equal(await tap(page, await settled(page, "Canvas/HUD/settingsButton", "the settings control")), "");
  const privacy = await opens(async () => tap(page, await settled(page, "Canvas/settingsPanel/privacyButton", "the settings panel")));
  const call = (await t.dump(page)).sdk.find((c) => c.name === "OpenPrivacyPage");
  assert.ok(call && call.opened === true, "the game opened the privacy page: " + JSON.stringify(call));
  assert.equal(privacy.url(), call.url);
  assert.match(privacy.url(), /^https:\/\//);
  assert.equal(await privacy.evaluate(() => window.opener), null, "the page opened cannot reach the game");
  await privacy.close();
  assert.equal(await tap(page, await settled(page, "Canvas/settingsPanel/SettingsClose", "the close control")), "");
  await t.until(page, (x) => !x.objects.some((o) => o.path === "Canvas/settingsPanel"), "the settings panel closed");

  // Level 2 won, NEXT, five stars and RATE: the store page.
  const won = await winByScript(page, 2);
  await page.waitForTimeout(800);  // the next control takes presses once it has come in
  assert.equal(await tap(page, await settled(page, "Canvas/nextButton", "the win screen")), "");
  assert.equal(await tap(page, await settled(page, "Canvas/ratingPanel/Card/Star5", "the rating prompt")), "");
  await t.until(page, (x) => x.objects.some((o) => o.path === "Canvas/ratingPanel/Card/Star5/Lit"), "five stars lit");
  const store = await opens(async () => tap(page, await settled(page, "Canvas/ratingPanel/Card/RateButton", "the rate control")));
  assert.match(store.url(), /^https:\/\/[^/]+\//);
  assert.notEqual(store.url(), privacy.url());
  assert.equal(await store.evaluate(() => window.opener), null);
  await store.close();
  assert.equal(won.settings.SAVELEVEL, 2);
  assert.equal((await t.dump(page)).settings.haveRate, 1);

  // The page opens nothing but https links, whatever reaches it.
  const pages = context.pages().length;
  for (const url of ["http://example.com/", "javascript:alert(1)", "data:text/html,x", "file:///etc/passwd",
                     "https:/example.com", "//example.com/x", "https://", "https://@example.com", " https://example.com"])
    assert.equal(await page.evaluate((u) => FacePuzzleHost.openUrl(u), url), false, url);
  await page.waitForTimeout(300);
  assert.equal(context.pages().length, pages, "no page opened for a refused link");
  assert.deepEqual(served.filter((u) => !u.startsWith("https://")), []);
  await context.close();
});

test("the automation interface plays scripts in the desktop format and reports bad ones", async () => {
  const context = await t.phone(browser);
  const page = await t.open(context, server.url + "?seed=1&ads=never");
  const bad = [
    ["a short bad line", "0 tap 1 2 3", "script line 1: tap needs X Y, got 3 values"],
    // Megabytes of text: larger than the game's stack, read to its end.
    ["a long script", "\n".repeat(2e6) + "0 tap 1 2 3", "script line 2000001: tap needs X Y, got 3 values"],
    ["a zero byte inside", "0 key x\n\0 tap 1 2", "script line 2: holds a NUL byte; a script is text"],
    // The page keeps no files: its dump is facepuzzle.dump().
    ["a dump to a file", "0 key x\n0.5 dump end.json", "script line 2: the page writes no files; facepuzzle.dump() gives the dump"],
  ];
  for (const [what, script, error] of bad) {
    assert.equal(await page.evaluate((s) => window.facepuzzle.script(s), script), error, what);
    const frames = await page.evaluate(() => window.facepuzzle.frames());
    await page.waitForFunction((n) => window.facepuzzle.frames() > n + 3, frames, { timeout: 10000 });
  }
  assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
  const won = await winByScript(page, 1);
  assert.equal(won.seed, 1);
  assert.equal(won.settings.STARS, 10);
  await context.close();
});

// Anyone can write the page's address: a value the game cannot use is left out with a console
// line naming it, the rest is used, and the game starts.
test("the address's values: those the game cannot use are left out and the game starts", async () => {
  const refusedSeed = /ignored the address's value \(--seed needs/;
  const refusedAds = /ignored the address's value \(--ads needs one of/;
  const cases = [
    // query, seed used (null: one from the clock), ads mode used, what the console says
    ["?seed=12&ads=never", 12, "never", []],
    ["?seed=abc&ads=never", null, "never", [refusedSeed]],
    ["?seed=99999999999999999999&ads=later", null, "later", [refusedSeed]],
    ["?seed=--mute", null, "available", [refusedSeed]],
    ["?seed=7&ads=zzz", 7, "available", [refusedAds]],
    ["?seed=1e3&ads=%20never", null, "available", [refusedSeed, refusedAds]],
  ];
  for (const [query, seed, ads, says] of cases) {
    const context = await t.phone(browser);
    const page = await t.open(context, server.url + query);
    const d = await t.dump(page);
    assert.equal(t.text(d, "levelLabel"), "LEVEL 1", query);
    if (seed !== null) assert.equal(d.seed, seed, query);
    assert.equal(d.ads.find((a) => a.name === "Mode").mode, ads, query);
    const ignored = page.lines.filter((l) => l.includes("ignored"));
    assert.equal(ignored.length, says.length, `${query}: ${JSON.stringify(page.lines)}`);
    says.forEach((re, i) => assert.match(ignored[i], re, query));
    await context.close();
  }
});

// A content pack that is not one (a broken upload, a proxy's error page): the page says why
// the game cannot start instead of showing its loading line for ever.
test("a damaged content pack: the page says why the game cannot start", async () => {
  for (const body of ["<html>error</html>", ""]) {
    const context = await t.phone(browser);
    await context.route("**/content.pack", (route) => route.fulfill({ status: 200, body }));
    const page = await context.newPage();
    await page.goto(server.url + "?seed=1");
    await page.waitForFunction(() => /could not start/.test(document.getElementById("loading").textContent), null, { timeout: 15000 });
    assert.match(await page.locator("#loading").innerText(), /The game could not start: content error: content\.pack: not a content pack/);
    await context.close();
  }
});

test("a new build served replaces the offline copy", async () => {
  const fs = require("node:fs");
  const os = require("node:os");
  const path = require("node:path");
  const { execFileSync } = require("node:child_process");
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "facepuzzle-site-"));
  fs.cpSync(process.env.FP_WEB_SITE || path.join(__dirname, "../../build-web/site"), copy, { recursive: true });
  const own = await t.serve(copy);
  const context = await t.phone(browser);
  try {
    const page = await t.open(context, own.url);
    const version = () => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return (await caches.keys()).join(",");
    });
    const before = await version();
    assert.match(before, /^facepuzzle-[0-9a-f]{16}$/);

    // The next build: one file changes and the worker is written again.
    fs.appendFileSync(path.join(copy, "page.js"), "\nwindow.facepuzzleBuild = 2;\n");
    execFileSync(path.join(__dirname, "../../tools/web_sw.sh"), [copy]);
    execFileSync(path.join(__dirname, "../../tools/web_compress.sh"), [copy]);
    await page.reload();
    await t.waitReady(page);
    // The page finds the new build after its first frame; its worker takes over when ready.
    const next = JSON.parse(fs.readFileSync(path.join(copy, "version.json"), "utf8")).version;
    await page.waitForFunction((v) => navigator.serviceWorker.controller &&
                               navigator.serviceWorker.controller.scriptURL.endsWith("?v=" + v), next, { timeout: 30000 });
    await page.reload();
    await t.waitReady(page);
    assert.equal(await page.evaluate(() => window.facepuzzleBuild), 2, "the new build runs");
    assert.equal(await version(), "facepuzzle-" + next, "the old copy is gone");
  } finally {
    await context.close();
    await own.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});
