// Lighthouse (the version pinned by tests/web/package-lock.json) on the web build as a phone
// opens it: the mobile preset (simulated Slow 4G and a 4x slower CPU), Debian's chromium, a
// fresh profile each run, the site served by tools/web_serve.py. Prints each run's scores and
// metrics and the median of each; any audit that did not pass, by category.
// Run through tools/web_bench.sh; FP_AUDIT_RUNS=N runs (default 3).
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const t = require("../../tests/web/support");

const runs = Number(process.env.FP_AUDIT_RUNS || 3);
const modules = path.join(__dirname, "../../tests/web/node_modules");
const load = (name) => import(pathToFileURL(require.resolve(name, { paths: [modules] })).href);
const median = (xs) => { const s = xs.filter((x) => x !== null).sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : null; };
const score = (v) => (v === null || v === undefined ? "not scored" : String(Math.round(v * 100)));

// Lighthouse can reject a promise of its own that nothing awaits when the tab crashes; that run
// is reported as failed by the await above.
process.on("unhandledRejection", (e) => console.log("  (Lighthouse: " + (e && (e.code || e.message)) + ")"));

(async () => {
  const lighthouse = (await load("lighthouse")).default;
  const launcher = await load("chrome-launcher");
  const server = await t.serve();
  const categories = ["performance", "accessibility", "best-practices", "seo"];
  const metrics = [["first-contentful-paint", "FCP"], ["largest-contentful-paint", "LCP"], ["total-blocking-time", "TBT"],
                   ["speed-index", "SI"], ["cumulative-layout-shift", "CLS"]];
  const all = [];
  const failing = new Map();
  try {
    for (let i = 0; i < runs; ++i) {
      const chrome = await launcher.launch({ chromePath: process.env.FP_CHROMIUM || "/usr/bin/chromium",
                                             chromeFlags: ["--headless=new", "--no-sandbox", "--disable-gpu"] });
      let lhr;
      try {
        lhr = (await lighthouse(server.url, { port: chrome.port, output: "json", logLevel: "error", onlyCategories: categories })).lhr;
      } catch (e) {
        console.log(`  run ${i + 1}: Lighthouse failed (${e.code || e.message}); a loaded machine can crash the tab`);
        continue;
      } finally {
        await chrome.kill();
      }
      if (lhr.runtimeError) console.log(`  run ${i + 1}: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
      const r = {};
      for (const c of categories) r[c] = lhr.categories[c].score;
      for (const [id, name] of metrics) r[name] = lhr.audits[id] ? lhr.audits[id].numericValue : null;
      all.push(r);
      console.log(`  run ${i + 1}: ` + categories.map((c) => `${c} ${score(r[c])}`).join(", ") + "; " +
                  metrics.map(([, n]) => `${n} ${r[n] === null ? "-" : n === "CLS" ? r[n].toFixed(3) : (r[n] / 1000).toFixed(2) + " s"}`).join(", "));
      const lcp = lhr.audits["largest-contentful-paint-element"];
      const lcpItem = lcp && lcp.details && lcp.details.items && lcp.details.items[0];
      const node = lcpItem && (lcpItem.node || (lcpItem.items && lcpItem.items[0] && lcpItem.items[0].node));
      if (node) console.log(`    largest paint: ${node.snippet}`);
      else if (process.env.FP_AUDIT_DEBUG) console.log(JSON.stringify(lcp).slice(0, 1500));
      const tasks = lhr.audits["long-tasks"] && lhr.audits["long-tasks"].details ? lhr.audits["long-tasks"].details.items : [];
      if (tasks.length) console.log("    long tasks (simulated): " + tasks.slice(0, 6).map((x) => `${Math.round(x.duration)} ms at ${Math.round(x.startTime)} (${String(x.url).split("/").pop() || "-"})`).join(", "));
      for (const c of categories) {
        for (const ref of lhr.categories[c].auditRefs) {
          const a = lhr.audits[ref.id];
          if (ref.weight > 0 && a.score !== null && a.score < 1) {
            const key = `${c}: ${a.title}`;
            failing.set(key, (failing.get(key) || "") + ` ${a.displayValue || a.score}`);
          }
        }
      }
    }
  } finally {
    await server.close();
  }
  const version = JSON.parse(fs.readFileSync(path.join(modules, "lighthouse/package.json"), "utf8")).version;
  console.log(`Lighthouse ${version} mobile, median of ${runs}: ` +
              categories.map((c) => `${c} ${score(median(all.map((r) => r[c])))}`).join(", ") +
              ` (aim: performance at least 95 in every run, the rest 100); performance scored in ${all.filter((r) => r.performance !== null).length} of ${runs} runs`);
  console.log("  medians: " + metrics.map(([, n]) => { const m = median(all.map((r) => r[n])); return `${n} ${m === null ? "-" : n === "CLS" ? m.toFixed(3) : (m / 1000).toFixed(2) + " s"}`; }).join(", "));
  for (const [k, v] of failing) console.log(`  not passed: ${k} (${v.trim()})`);
})().catch((e) => { console.error("audit: " + e.message); process.exit(1); });
