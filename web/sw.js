// Keeps every file of one build so the game starts with no network after the first visit.
// tools/web.sh writes the build's file list and a version made from the files' contents: a new
// build is a new worker, which fetches the new files and drops the old copy once it takes over.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "facepuzzle-" + VERSION;

self.addEventListener("install", (event) => {
  // Straight from the server: what the browser's own cache holds may be the last build's.
  event.waitUntil(caches.open(CACHE)
    .then((c) => Promise.all(FILES.map((f) => fetch(f, { cache: "no-store" }).then((r) => {
      if (!r.ok) throw new Error(f + ": " + r.status);
      return c.put(f, r);
    }))))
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
  // version.json says which build the server has: always asked of the server.
  if (req.method !== "GET" || url.origin !== self.location.origin || url.pathname.endsWith("/version.json")) return;
  // The page itself is looked up without its query (?seed=...), the rest as they are.
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(req, { ignoreSearch: url.pathname.endsWith("/") || req.mode === "navigate" })
      .then((hit) => hit || fetch(req))));
});
