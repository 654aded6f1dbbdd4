// The keyboard and the mouse in the page: the canvas has the keys from the start, level 1 is won
// and NEXT pressed with Tab and Enter alone, the focus ring is painted; a mouse over a picture
// lifts it and a finger never leaves a lift behind.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const t = require("./support");

const focusOf = (d) => (d.objects.find((o) => o.path === "Canvas/KeyFocus") || { components: [] })
  .components.find((c) => c.type === "KeyFocus");
const liftOf = (d) => (d.objects.find((o) => o.path === "Canvas/KeyFocus") || { components: [] })
  .components.find((c) => c.type === "HoverLift");

// Presses Tab until the focus is on the object of that path.
async function tabTo(page, path) {
  for (let i = 0; i < 20; ++i) {
    const d = await t.dump(page);
    if (focusOf(d).focus === path) return d;
    const was = focusOf(d).focus;
    await page.keyboard.press("Tab");
    await t.until(page, (n) => focusOf(n).shown && focusOf(n).focus !== was, "the focus to move");
  }
  throw new Error("Tab never reached " + path);
}

test("level 1 won with the keyboard alone, the ring painted", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: t.DPR });
    const page = await t.open(context, server.url + "?seed=1");
    assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), "game",
                 "the canvas has the keys from the start");
    const settled = await t.settled(page);
    assert.equal(focusOf(settled).shown, false, "no ring before a key");

    for (const [from, to] of t.linePairs(settled)) {
      const at = (p) => settled.objects.find((o) => o.tag === "Smile" && o.screen[0] === p[0] && o.screen[1] === p[1]).path;
      await tabTo(page, at(from));
      await page.keyboard.press("Enter");
      await t.until(page, (d) => focusOf(d).picked === at(from), "the first end picked");
      await tabTo(page, at(to));
      await page.keyboard.press("Enter");
      await t.until(page, (d) => focusOf(d).picked === null, "the line drawn");
      await page.waitForTimeout(300);
    }
    const won = await t.until(page, (d) => d.objects.some((o) => o.path === "Canvas/nextButton"), "the win screen");
    assert.equal(won.settings.SAVELEVEL, 1);

    // The ring around what is in focus is painted: a light band inside a dark edge.
    await page.waitForTimeout(800);  // the button takes presses once it has come in
    const on = await tabTo(page, "Canvas/nextButton");
    const band = on.objects.find((o) => o.path === "Canvas/KeyFocus/Ring/TopBand");
    const edge = on.objects.find((o) => o.path === "Canvas/KeyFocus/Ring/TopEdge");
    assert.ok(band && edge, "the ring is on screen");
    const light = await t.pixel(page, band.screen), dark = await t.pixel(page, [edge.screen[0], edge.screen[1] - edge.size[1] / 2 + 2]);
    assert.ok(Math.min(light[0], light[1], light[2]) > 200, `the band is light: ${light}`);
    assert.ok(Math.max(dark[0], dark[1], dark[2]) < 90, `the edge is dark: ${dark}`);

    await page.keyboard.press("Enter");
    await t.until(page, (d) => t.text(d, "levelLabel") === "LEVEL 2", "level 2 after NEXT by the keys");
    // Shift+Tab walks back.
    const d = await t.dump(page);
    const before = focusOf(d).focus;
    await page.keyboard.press("Tab");
    await t.until(page, (n) => focusOf(n).focus !== before, "Tab to move on");
    await page.keyboard.press("Shift+Tab");
    await t.until(page, (n) => focusOf(n).focus === before, "Shift+Tab to come back");
    assert.deepEqual(page.lines.filter((l) => /error|no picture/i.test(l)), []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test("a mouse lifts what it points at; a finger never leaves a lift", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const desk = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: t.DPR });
    const page = await t.open(desk, server.url + "?seed=1");
    const settled = await t.settled(page);
    const picture = settled.objects.find((o) => o.tag === "Smile" && o.name === "f0");
    await page.mouse.move(picture.screen[0] / t.DPR, picture.screen[1] / t.DPR, { steps: 3 });
    // Lifted once its pop-in is over: it is drawn larger.
    const drawnLarger = (d) => {
      const o = d.objects.find((p) => p.path === picture.path);
      return o && o.drawn_scale && o.drawn_scale[0] > 1.01;
    };
    await t.until(page, (d) => liftOf(d).lifted === picture.path && drawnLarger(d), "the picture under the mouse lifted");
    await page.mouse.move(5, 840, { steps: 3 });
    await t.until(page, (d) => liftOf(d).lifted === null, "nothing lifted off the pictures");

    const phone = await t.phone(browser);
    const touchPage = await t.open(phone, server.url + "?seed=1");
    const s2 = await t.settled(touchPage);
    const p2 = s2.objects.find((o) => o.tag === "Smile" && o.name === "f0");
    const finger = await t.touch(touchPage);
    await finger.tap(p2.screen);
    await touchPage.waitForTimeout(500);
    const after = await t.dump(touchPage);
    assert.equal(liftOf(after).lifted, null, "a finger left a lift");
    assert.equal(focusOf(after).shown, false, "a finger shows no ring");
    const again = after.objects.find((o) => o.path === p2.path);
    assert.ok(!again.drawn_scale || Math.abs(again.drawn_scale[0] - 1) < 0.01, "the picture is drawn as it is");
  } finally {
    await browser.close();
    await server.close();
  }
});
