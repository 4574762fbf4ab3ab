// The page's service worker: every file of one release in a cache of that release's own, served
// from there, so that the page opens and computes with no network once it has been visited.
//
// The build (web/service_worker.mjs) fills in RELEASE, a hash of all the site's files, and FILES,
// each file with the SHA-256 of its bytes and the other addresses it is also opened by ("./"
// for index.html). How a release comes and goes:
// - Installing, a release takes each file whose hash an older release's cache already holds
//   from there, and fetches only the others, each checked against its hash (so that a file the
//   server still serves from another release fails the install instead of joining this one).
//   A file the page has just loaded comes from the browser's own cache, so that a first visit
//   fetches each file once. Once every file is in, the release is the current one.
// - Each opening of the page (a navigation) first asks whether the server has a newer worker
//   and waits for its release to be installed, and is then served the current release, which
//   that page keeps: every later request of the
//   page is answered from the release it was opened with, so that a page already open goes on
//   with its own release and no page ever mixes two. Which page holds which release is kept
//   in the cache STATE, as a worker may be stopped and started between two requests.
// - A release's cache goes once it is not the current one and no open page holds it.
"use strict";

const RELEASE = "__RELEASE__";
const FILES = __FILES__;
const PREFIX = "gemwright-";
const CACHE = PREFIX + RELEASE;
const RELEASE_CACHE = /^gemwright-[0-9a-f]{16}$/;
// The worker's own records: the current release, each open page's, and each release being
// installed (whose cache is not to be tidied away half made).
const STATE = PREFIX + "state";
const CURRENT_KEY = "current";
const PAGE_KEY = "page/";
const INSTALLING_KEY = "installing/";

const stateUrl = (key) => new URL(`${PREFIX}${key}`, self.registration.scope).href;

async function readState(key) {
  const kept = await (await caches.open(STATE)).match(stateUrl(key));
  return kept ? kept.text() : null;
}

async function writeState(key, value) {
  await (await caches.open(STATE)).put(stateUrl(key), new Response(value));
}

async function dropState(key) {
  await (await caches.open(STATE)).delete(stateUrl(key));
}

const integrityOf = async (response) =>
  "sha256-" + btoa(String.fromCharCode(...new Uint8Array(
    await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()))));

// Each file an older release already holds with the same hash, by hash.
async function keptFiles() {
  const kept = new Map();
  for (const name of await caches.keys()) {
    if (!RELEASE_CACHE.test(name) || name === CACHE) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const response = await cache.match(request);
      const integrity = await integrityOf(response);
      if (!kept.has(integrity)) kept.set(integrity, response);
    }
  }
  return kept;
}

// A file of this release from the browser's cache where it holds these very bytes under one of
// the file's addresses (as it does for every file a first visit's page has just loaded), else
// from the server past that cache.
async function download(addresses, integrity) {
  for (const address of addresses) {
    try {
      return await fetch(new Request(address,
        { cache: "only-if-cached", mode: "same-origin", integrity }));
    } catch (error) {
      // Not in the browser's cache, or other bytes there.
    }
  }
  return fetch(new Request(addresses[0], { cache: "no-cache", integrity }));
}

async function install() {
  await writeState(INSTALLING_KEY + RELEASE, RELEASE);
  const kept = await keptFiles();
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map(async ({ url, integrity, aliases }) => {
    const response = kept.has(integrity) ? kept.get(integrity).clone()
      : await download([url, ...aliases], integrity);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    const body = await response.blob();
    const headers = { "Content-Type": response.headers.get("Content-Type") || "" };
    for (const address of [url, ...aliases])
      await cache.put(new URL(address, self.registration.scope).href,
        new Response(body, { headers }));
  }));
  await writeState(CURRENT_KEY, RELEASE);
  await dropState(INSTALLING_KEY + RELEASE);
}

// A newer worker waits, as a worker does, until no page of the site is open: the active one
// serves every release by STATE meanwhile, so that no page changes hands while it runs.
self.addEventListener("install", (event) => event.waitUntil(install()));

// The caches of releases that are not the current one and that no open page holds, and the
// records of pages that have closed.
async function tidy() {
  // The caches first, the records after: a release whose install starts in between has made
  // its record before its cache.
  const releases = (await caches.keys()).filter((name) => RELEASE_CACHE.test(name));
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true }))
    .map((client) => client.id));
  const state = await caches.open(STATE);
  const held = new Set([await readState(CURRENT_KEY)]);
  for (const request of await state.keys()) {
    const key = request.url.slice(stateUrl("").length);
    if (key.startsWith(INSTALLING_KEY)) {
      held.add(key.slice(INSTALLING_KEY.length));
    } else if (key.startsWith(PAGE_KEY)) {
      if (open.has(key.slice(PAGE_KEY.length))) held.add(await (await state.match(request)).text());
      else await state.delete(request);
    }
  }
  await Promise.all(releases.filter((name) => !held.has(name.slice(PREFIX.length)))
    .map((name) => caches.delete(name)));
}

// The pages opened before there was a worker (a first visit) hold the release they loaded,
// which is this one.
async function activate() {
  await self.clients.claim();
  for (const client of await self.clients.matchAll({ type: "window" }))
    if (!(await readState(PAGE_KEY + client.id))) await writeState(PAGE_KEY + client.id, RELEASE);
  await tidy();
}

self.addEventListener("activate", (event) => event.waitUntil(activate()));

// A page that has opened: the page it replaced, if any, has closed by now.
self.addEventListener("message", (event) => {
  if (event.data === "tidy") event.waitUntil(tidy());
});

// Once the server has been asked for a newer worker: the newer one installed, or none there,
// or no network.
async function newestRelease() {
  try {
    await self.registration.update();
    const installing = self.registration.installing;
    if (installing) {
      await new Promise((done) => {
        const settled = () => ["installed", "activating", "activated", "redundant"]
          .includes(installing.state);
        if (settled()) done();
        installing.addEventListener("statechange", () => settled() && done());
      });
    }
  } catch (error) {
    // Offline, or the server has no worker now: the current release serves.
  }
  return (await readState(CURRENT_KEY)) || RELEASE;
}

async function openPage(event) {
  const release = await newestRelease();
  const page = event.resultingClientId || event.clientId;
  if (page) await writeState(PAGE_KEY + page, release);
  const answer = await (await caches.open(PREFIX + release))
    .match(event.request, { ignoreSearch: true });
  event.waitUntil(tidy());
  return answer || fetch(event.request);
}

async function answer(event) {
  const release = (event.clientId && await readState(PAGE_KEY + event.clientId)) ||
    (await readState(CURRENT_KEY)) || RELEASE;
  const kept = await (await caches.open(PREFIX + release))
    .match(event.request, { ignoreSearch: true });
  // A page that reloaded may have left a release no page holds any more.
  event.waitUntil(tidy());
  // Not a file of the release (nothing else is kept): the network's answer.
  return kept || fetch(event.request);
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  if (new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(event.request.mode === "navigate" ? openPage(event) : answer(event));
});
