// The daily puzzle and the album on a phone: ?today= sets the date, the calendar control opens
// the day's puzzle, its win says so and goes back to the main level, the day is kept in the
// page's storage over a reload, and the album opens from the settings and closes with Escape.
// FP_SHOTS=DIR keeps screenshots of the control, the daily win and the album there.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const t = require("./support");

const shot = async (page, name) => {
  if (process.env.FP_SHOTS) await page.screenshot({ path: path.join(process.env.FP_SHOTS, name + ".png") });
};
const at = (d, p) => d.objects.find((o) => o.path === p).screen;
const shown = (d, p) => d.objects.some((o) => o.path === p);

test("daily puzzle by touch, kept over a reload, and the album", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await t.phone(browser);
    const page = await t.open(context, server.url + "?seed=1&today=2027-01-02");
    let d = await t.settled(page);
    assert.equal(d.daily.date, "2027-01-02");
    assert.equal(d.daily.kind, "lines");
    assert.equal(d.daily.done, false);
    await shot(page, "daily-control");
    const finger = await t.touch(page);

    await finger.tap(at(d, "Canvas/HUD/dailyButton"));
    d = await t.until(page, (x) => x.daily.playing && t.picturesShown(x), "the daily puzzle");
    assert.equal(t.text(d, "levelLabel"), "DAILY");
    for (const [from, to] of t.linePairs(d)) {
      await finger.drag(from, to);
      await page.waitForTimeout(300);
    }
    d = await t.until(page, (x) => shown(x, "Canvas/nextButton") && shown(x, "Canvas/dailyStreak"), "the daily win");
    assert.ok(d.objects.some((o) => o.path === "Canvas/dailyStreak/Text" && o.text === "Daily puzzle won!"));
    assert.equal(d.settings.dailyWon, 20820);
    assert.equal(d.settings.STARS, 30);
    assert.equal(d.settings.SAVELEVEL, undefined, "the main sequence is not won by the daily puzzle");
    await page.waitForTimeout(800);
    await shot(page, "daily-win");
    await finger.tap(at(d, "Canvas/nextButton"));
    d = await t.until(page, (x) => t.text(x, "levelLabel") === "LEVEL 1" && shown(x, "Canvas/HUD/dailyButton/Done"),
                      "the main level again, today's done");
    assert.equal(d.daily.streak, 1);

    await page.reload();
    await t.waitReady(page);
    d = await t.settled(page);
    assert.equal(d.daily.done, true, "the day won is kept in the page's storage");
    assert.equal(d.settings.STARS, 30);
    assert.ok(d.album.found > 0);

    await finger.tap(at(d, "Canvas/HUD/settingsButton"));
    d = await t.until(page, (x) => shown(x, "Canvas/settingsPanel/albumButton"), "the settings");
    await page.waitForTimeout(600);
    await finger.tap(at(d, "Canvas/settingsPanel/albumButton"));
    d = await t.until(page, (x) => shown(x, "Canvas/albumPanel/Card/Theme0"), "the album");
    await page.waitForTimeout(600);
    await shot(page, "album");
    await page.keyboard.press("Escape");
    await t.until(page, (x) => !shown(x, "Canvas/albumPanel"), "the album closed by Escape");
    assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
  } finally {
    await browser.close();
    await server.close();
  }
});
