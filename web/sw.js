// The page's service worker: every file of one release in a cache of that release's own, served
// from there first, so that the page opens and computes with no network once it has been visited.
//
// The build (web/service_worker.mjs) fills in RELEASE, a hash of all the site's files, and FILES,
// each file with the SHA-256 of its bytes. A new release is a new worker: it installs its whole
// cache beside the old one, checking every file against its hash (so a file the server already
// or still serves from another release fails the install instead of joining this one), and only
// once it is active deletes the caches of every other release.
"use strict";

const RELEASE = "__RELEASE__";
const FILES = __FILES__;
const PREFIX = "gemwright-";
const CACHE = PREFIX + RELEASE;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      cache.addAll(FILES.map(({ url, integrity }) =>
        // Past the browser's own HTTP cache, which may hold another release's file.
        new Request(url, { cache: "no-cache", integrity })))),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith(PREFIX) && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// Cache first: the release's own file, else the network's answer (which is not kept: the cache
// holds one release and nothing else).
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((kept) => kept || fetch(event.request)),
  );
});
