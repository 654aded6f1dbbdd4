// A checked line level on a phone: a failed level shows a tick or a cross on every line, each
// mark drawn (a white disc with a green tick or a red cross) and apart from the others where
// lines cross, and no picture the game asks for is missing from the atlas.
// FP_SHOTS=DIR keeps a screenshot of the marked field there.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const t = require("./support");

// Share of the pixels in a box around a point near a colour.
async function near(page, at, color, half) {
  return page.evaluate(async ([x, y, h, c]) => {
    const px = await window.facepuzzle.pixels(x - h, y - h, 2 * h, 2 * h);
    let n = 0;
    for (let i = 0; i < px.length; i += 4)
      if (Math.abs(px[i] - c[0]) + Math.abs(px[i + 1] - c[1]) + Math.abs(px[i + 2] - c[2]) < 90) ++n;
    return n / (px.length / 4);
  }, [at[0], at[1], half, color]);
}

test("the marks of a failed line level are drawn apart, and no picture is missing", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await t.phone(browser);
    // Level 4: three rows, no tutorial.
    await context.addInitScript(() => localStorage.setItem("facepuzzle.settings", '{"SAVELEVEL": 3}'));
    const page = await t.open(context, server.url + "?seed=1");
    const d = await t.settled(page);
    assert.equal(t.text(d, "levelLabel"), "LEVEL 4");
    const pairs = t.linePairs(d);
    assert.equal(pairs.length, 3);
    // Every line from row i to row 2 - i: the three cross at one point, and at least the
    // middle one's partners are wrong unless the deal put them there.
    const pic = (name) => d.objects.find((o) => o.tag === "Smile" && o.name === name).screen;
    const finger = await t.touch(page);
    for (let i = 0; i < 3; ++i) {
      await finger.drag(pic("f" + i), pic("s" + (2 - i)));
      await page.waitForTimeout(300);
    }
    const right = pairs.filter(([a, b]) => [0, 1, 2].some((i) => a === pic("f" + i) && b === pic("s" + (2 - i)))).length;
    assert.ok(right < 3, "the crossing lines make a wrong level with this seed");
    // The marks as they come, before the fail screen dims the field.
    const marked = await t.until(page, (x) => t.find(x, (o) => o.name === "Tick" || o.name === "Cross").length === 3, "three marks",
                                 15000);
    const marks = t.find(marked, (o) => o.name === "Tick" || o.name === "Cross");
    assert.equal(marks.length, 3);
    assert.equal(marks.filter((m) => m.name === "Tick").length, right);
    const disc = t.find(marked, (o) => o.name === "Mark")[0];
    assert.ok(disc && disc.size, "the dump gives the disc's size");
    const across = disc.size[0];
    if (process.env.FP_SHOTS) await page.screenshot({ path: path.join(process.env.FP_SHOTS, "marks.png") });
    for (let i = 0; i < marks.length; ++i)
      for (let j = i + 1; j < marks.length; ++j) {
        const [a, b] = [marks[i].screen, marks[j].screen];
        assert.ok(Math.hypot(a[0] - b[0], a[1] - b[1]) >= across, `marks ${i} and ${j} overlap at ${a} and ${b}`);
      }
    for (const m of marks) {
      const half = Math.round(across * 0.3);
      assert.ok(await near(page, m.screen, [255, 255, 255], half) > 0.15, `the white disc is drawn at ${m.screen}`);
      const symbol = m.name === "Tick" ? [128, 227, 51] : [224, 22, 10];
      assert.ok(await near(page, m.screen, symbol, half) > 0.08, `the ${m.name.toLowerCase()} is drawn at ${m.screen}`);
    }
    assert.deepEqual(await page.evaluate(() => window.facepuzzle.missingPictures()), [], "every picture asked for is baked");
    assert.deepEqual(page.lines.filter((l) => /no picture baked|pageerror/.test(l)), []);
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});
