// The page's service worker: the game's files for one build, kept in a cache named after that
// build, so that the game starts without a network. Each visit asks the server for this file (it
// is never cached by the browser's HTTP cache); a new build is a new file, which fetches its files
// into a new cache while the old game keeps running, and is taken over at the next visit, when the
// old cache is removed.
'use strict';
const BUILD = '@BUILD_VERSION@';
const CACHE = 'marlowin-' + BUILD;
// What the first visit downloads: the game and its page (the puzzle pictures are added to the cache
// when the page fetches them after its first frame).
const FILES = [@BUILD_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // No HTTP cache in between: these must be this build's files.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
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
