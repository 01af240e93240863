// The page's service worker: the game's files for one build, kept in a cache named after that
// build, so that the game starts without a network. Each visit asks the server for this file (it
// is never cached by the browser's HTTP cache); a new build is a new file, which fetches its files
// into a new cache while the old game keeps running, and is taken over at the next visit, when the
// old cache is removed.
'use strict';
const BUILD = '@BUILD_VERSION@';
const CACHE = 'marlowin-' + BUILD;
// The game and its page, and the files the game reads only later (the puzzle pictures). The worker is
// registered after the game's first frame, so that this does not compete with the first load; the
// page has just downloaded most of these, and the server answers "not modified" for them.
const FILES = [@BUILD_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Checked with the server, never taken from the HTTP cache unasked: these must be this build's.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('marlowin-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// This build's files from its cache; anything else of the game's own from the network, kept in the
// cache once fetched. A navigation is the game's page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === 'navigate' ? new URL('./', self.location).href : url.href.split('#')[0];
    const hit = await cache.match(key, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') await cache.put(key, response.clone());
    return response;
  })());
});
