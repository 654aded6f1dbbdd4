// A phone's first visit, as the site's own server (tools/web_serve.py) serves it: every file
// comes once, the service worker's offline copy included (it keeps what the page has just
// fetched), the text files come compressed, the loading bar moves with the bytes to its end
// before the first frame, and a start with no network logs no error.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const t = require("./support");

const compressible = /\.(js|wasm|json|pack|ttf|html|webmanifest)$/;

test("the first visit fetches each file once, compressed, and a start offline logs no error", async () => {
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const context = await t.phone(browser);
    // The loading bar's values as the page sets them.
    await context.addInitScript(() => {
      window.barSeen = [];
      new MutationObserver((changes) => {
        for (const c of changes) if (c.target.id === "bar") window.barSeen.push(Number(c.target.getAttribute("aria-valuenow")));
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-valuenow"] });
    });
    const page = await t.open(context, server.url);
    const bar = await page.evaluate(() => window.barSeen);
    assert.ok(bar.length >= 3, "the bar moved as the bytes came: " + JSON.stringify(bar));
    assert.deepEqual([...bar].sort((a, b) => a - b), bar, "it only moves forward");
    assert.equal(bar[bar.length - 1], 100, "it is full when the game starts: " + JSON.stringify(bar));

    // Everything the worker keeps is in, and the worker runs the page.
    let kept = null;
    for (const end = Date.now() + 30000; !kept && Date.now() < end; await page.waitForTimeout(200)) {
      kept = await page.evaluate(async () => {
        const keys = await caches.keys();
        if (keys.length !== 1 || !navigator.serviceWorker.controller) return null;
        return (await (await caches.open(keys[0])).keys()).map((r) => new URL(r.url).pathname);
      });
    }
    assert.ok(kept, "the worker runs the page with its copy kept");
    const listed = await page.evaluate(async () => (await (await fetch("sw.js")).text()).match(/const FILES = (\[.*\]);/)[1]);
    assert.equal(kept.length, JSON.parse(listed).length, "the worker keeps every file of its list");
    await page.waitForTimeout(500);

    const served = server.requests().filter((r) => r.status === 200);
    const byPath = new Map();
    for (const r of served) byPath.set(r.path, (byPath.get(r.path) || 0) + 1);
    const twice = [...byPath].filter(([, n]) => n > 1);
    assert.deepEqual(twice, [], "no file came twice");
    for (const p of kept) assert.ok(byPath.has(p), `${p} came from the server once`);
    for (const r of served) {
      const file = r.path.split("?")[0].replace(/\/$/, "/index.html");
      if (compressible.test(file) && r.bytes > 1024) assert.equal(r.coding, "br", `${r.path} came compressed`);
      if (/\.(webp|png)$/.test(file)) assert.equal(r.coding, null, `${r.path} is compressed already`);
    }

    // No network: the game starts from the offline copy, and the console has no error.
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await context.setOffline(true);
    await page.reload();
    await t.waitReady(page);
    await page.waitForTimeout(1500);  // what comes after the first frame: the rest of the pictures, the sounds, the update check
    assert.deepEqual(errors, [], "no error offline");
    assert.deepEqual(page.lines.filter((l) => l.startsWith("pageerror")), []);
    assert.equal(t.text(await t.dump(page), "levelLabel"), "LEVEL 1");
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});
