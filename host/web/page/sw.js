// The service worker: after the first visit the game plays with no network at all.
//
// It keeps one version of the whole game, named by a hash of everything served (host/web/pack.py
// writes VERSION and the SHA-256 of every file below). A new version is fetched whole and every
// file checked against its digest before it is kept: a server caught half-way through an update
// fails the check and the old version stays. The new version takes over only when a page asks
// (host.js does, before it loads anything), so a page never mixes two versions.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'picnic-' + VERSION;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function keepVersion() {
  const fetched = [];
  for (const [name, digest] of Object.entries(FILES)) {
    const response = await fetch(new Request(name, { cache: 'reload' }));
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (got !== digest) throw new Error(name + ' is not the file of version ' + VERSION);
    fetched.push([name, response]);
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

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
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
