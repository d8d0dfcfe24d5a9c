// The page's service worker: it keeps one build of the game in a cache of
// its own, so the home-screen app opens without a network. The build step
// (web/finish-app.mjs) fills in BUILD, the hash of every file's content, and
// FILES, each file with its SHA-256; a new build is thus a new worker with a
// new cache name.
//
// Builds never mix: the worker installs only when every file it fetched has
// the digest it expects (a server caught mid-update fails the install, and the
// browser tries again later), and it takes over only once no page of the old
// build is open (no skipWaiting), so a running page keeps reading the files of
// the build it started with. When it takes over, it drops every other
// build's cache.
'use strict';
const BUILD = '@ZAPPER_BUILD@';
const FILES = @ZAPPER_FILES@;
const CACHE = 'zapper-' + BUILD;
const PREFIX = 'zapper-';

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        for (const { url, sha256, type } of FILES) {
            // Revalidated rather than reloaded: right after a first visit the
            // HTTP cache holds these files, and the server answers 304.
            const response = await fetch(url, { cache: 'no-cache' });
            if (!response.ok) throw new Error(`zapper: ${url}: HTTP ${response.status}`);
            const body = await response.arrayBuffer();
            const digest = hex(await crypto.subtle.digest('SHA-256', body));
            if (digest !== sha256)
                throw new Error(`zapper: ${url} is not of build ${BUILD} (the server is updating?)`);
            // Stored decoded, with its type alone: the content encoding was the
            // wire's business, and wasm's streaming compile needs the type.
            await cache.put(url, new Response(body, { headers: { 'Content-Type': type } }));
        }
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    if (url.origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        // The page with any query (?scene=...) is the one page of the build.
        const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href
                                                : url.href;
        const hit = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
        return hit || fetch(request);
    })());
});
