// The bytes of a phone's first visit in each language the game speaks, as tools/web_serve.py
// sends them (bodies as sent, compressed where they were): before the first frame (aim: under
// 250 KB) and in all once the service worker has kept its copy. Each language is opened fresh
// with ?lang=CODE.
//   node bench/web/languages.js      (FP_WEB_SITE: the built site, as for tests/web)
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const t = require("../../tests/web/support");

async function visit(browser, server, code) {
  const context = await t.phone(browser);
  const page = await context.newPage();
  const from = server.requests().length;
  await page.goto(server.url + "?lang=" + code);
  await page.waitForFunction(() => performance.getEntriesByName("facepuzzle-first-frame").length > 0, null, { timeout: 60000 });
  for (const end = Date.now() + 60000; Date.now() < end; await page.waitForTimeout(200)) {
    if (await page.evaluate(async () => navigator.serviceWorker.controller && (await caches.keys()).length === 1)) break;
  }
  await page.waitForTimeout(500);
  const r = await page.evaluate(() => ({ first: performance.getEntriesByName("facepuzzle-first-frame")[0].startTime, origin: performance.timeOrigin,
                                         language: window.facepuzzle.dump().language }));
  await context.close();
  const sent = server.requests().slice(from);
  const sum = (xs) => xs.reduce((n, x) => n + x.bytes, 0);
  const before = sent.filter((x) => x.at <= r.origin + r.first);
  return { language: r.language, before: sum(before), face: sum(before.filter((x) => /\.woff2$/.test(x.path))), all: sum(sent) };
}

(async () => {
  const codes = JSON.parse(fs.readFileSync(path.join(__dirname, "../../content/lang/languages.json"), "utf8")).languages.map((l) => l.code);
  const server = await t.serve();
  const browser = await t.launch();
  try {
    const kb = (n) => (n / 1024).toFixed(1).padStart(7) + " KB";
    console.log("language  before first frame (its face)      first visit in all");
    for (const code of codes) {
      const v = await visit(browser, server, code);
      if (v.language !== code) throw new Error(`?lang=${code} spoke ${v.language}`);
      console.log(`${code.padEnd(8)}  ${kb(v.before)} (${kb(v.face)})  ${v.before > 250 * 1024 ? "over 250 KB" : "           "}  ${kb(v.all)}`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
