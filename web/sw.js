// Keeps every file of one build so the game starts with no network after the first visit.
// tools/web_sw.sh writes the build's files with the SHA-256 of each and a version made from
// them: a new build is a new worker, which keeps the new files and drops the old copy once it
// takes over.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;  // [name, SHA-256 in hex]
const CACHE = "facepuzzle-" + VERSION;

async function sha256(response) {
  const sum = new Uint8Array(await crypto.subtle.digest("SHA-256", await response.arrayBuffer()));
  return Array.from(sum, (b) => b.toString(16).padStart(2, "0")).join("");
}

// One download: the page fetched these files a moment ago, so the browser's cache has them; a
// copy from there is kept if it is this build's, and only a file it lacks (or holds from
// another build) is fetched from the server.
async function keep(cache, name, sum) {
  for (const mode of ["force-cache", "no-store"]) {
    let r;
    try {
      r = await fetch(name, { cache: mode, credentials: "same-origin" });
    } catch (e) {
      if (mode === "no-store") throw e;
      continue;
    }
    if (r.ok && r.status === 200 && (await sha256(r.clone())) === sum) return cache.put(name, r);
  }
  throw new Error(name + ": the server has no copy of this build's file");
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((c) => Promise.all(FILES.map(([name, sum]) => keep(c, name, sum))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("facepuzzle-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== "GET" || url.origin !== self.location.origin) return;
  // version.json says which build the server has: always asked of the server. With no network
  // the answer is this build, so the page goes on without an error of its own.
  if (url.pathname.endsWith("/version.json")) {
    event.respondWith(fetch(req, { cache: "no-store" }).catch(() =>
      new Response(JSON.stringify({ version: VERSION, offline: true }), { headers: { "Content-Type": "application/json" } })));
    return;
  }
  // The page itself is looked up without its query (?seed=...), the rest as they are.
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(req, { ignoreSearch: url.pathname.endsWith("/") || req.mode === "navigate" })
      .then((hit) => hit || fetch(req))));
});
