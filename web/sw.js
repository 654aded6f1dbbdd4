// Keeps every file of one build so the game starts with no network after the first visit.
// tools/web.sh writes the build's file list and a version made from the files' contents: a new
// build is a new worker, which fetches the new files and drops the old copy once it takes over.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "facepuzzle-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: "reload" })))).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("facepuzzle-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  // The page itself is looked up without its query (?seed=...), the rest as they are.
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(req, { ignoreSearch: new URL(req.url).pathname.endsWith("/") || req.mode === "navigate" })
      .then((hit) => hit || fetch(req))));
});
