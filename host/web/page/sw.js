// The service worker: after the first visit the game plays with no network at all.
//
// It keeps one version of the game, named by a hash of everything served (host/web/pack.py
// writes VERSION, the SHA-256 of every file below and which files are a picture set's). Of the
// sets it keeps those this device draws: a page tells it the set it chose (host.js, handing over
// the bytes it downloaded), and a new version brings the sets the old one kept. A new version is
// fetched whole and every file checked against its digest before it is kept: a server caught
// half-way through an update fails the check and the old version stays. The new version takes
// over only when a page asks (host.js does, before it loads anything), so a page never mixes two
// versions.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const SETS = __SETS__;
const CACHE = 'picnic-' + VERSION;
const SET_FILES = new Set(Object.values(SETS).flat());

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The browser's HTTP cache first (the page has just downloaded most of these), the network when
// what it holds is not this version's.
async function fetchChecked(name) {
  for (const cache of ['default', 'reload']) {
    const response = await fetch(new Request(name, { cache }));
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (got === FILES[name]) return response;
  }
  throw new Error(name + ' is not the file of version ' + VERSION);
}

// The sets' files an older version kept: this device draws them.
async function setsKeptBefore() {
  const kept = new Set();
  for (const name of await caches.keys()) {
    if (!name.startsWith('picnic-') || name === CACHE) continue;
    const old = await caches.open(name);
    for (const file of SET_FILES) if (await old.match(file)) kept.add(file);
  }
  return kept;
}

async function keepVersion() {
  const before = await setsKeptBefore();
  const fetched = [];
  for (const name of Object.keys(FILES)) {
    if (SET_FILES.has(name) && !before.has(name)) continue;
    fetched.push([name, await fetchChecked(name)]);
  }
  const cache = await caches.open(CACHE);
  try {
    for (const [name, response] of fetched) await cache.put(name, response);
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', (event) => event.waitUntil(keepVersion()));

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) if (name.startsWith('picnic-') && name !== CACHE) await caches.delete(name);
  // The page that asked for this version reloads under it at once.
  await self.clients.claim();
})()));

// A page's set: the bytes it downloaded when they are this version's, else fetched and checked.
async function keepSet(name, bytes) {
  if (!SET_FILES.has(name)) throw new Error(name + ' is no picture set of version ' + VERSION);
  const cache = await caches.open(CACHE);
  if (await cache.match(name)) return;
  let response;
  if (bytes && hex(await crypto.subtle.digest('SHA-256', bytes)) === FILES[name]) {
    response = new Response(bytes, { headers: { 'content-type': 'application/octet-stream',
                                                'content-length': String(bytes.byteLength) } });
  } else {
    response = await fetchChecked(name);
  }
  await cache.put(name, response);
}

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') { self.skipWaiting(); return; }
  if (event.data && event.data.keep) {
    const answer = event.ports[0];
    event.waitUntil(keepSet(event.data.keep, event.data.bytes).then(
      () => answer && answer.postMessage({ kept: true }),
      (e) => answer && answer.postMessage({ kept: false, error: e.message })));
  }
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' || name === '') name = 'index.html';
  if (!(name in FILES)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name)).then((hit) => hit || fetch(request)));
});
