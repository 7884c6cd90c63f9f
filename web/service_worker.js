// Keeps the page working without a network, and as fast on a network that hangs, once it has
// been visited. The build puts SITE_VERSION and SITE_FILES (the site's own files) above this
// text. Each build's files are kept together in a cache of their own and served from it
// first; the browser looks for a new worker in the background, which fetches its build's
// files whole before it takes over, and it takes over at the next load of the page, before
// that load is served: a page never mixes the files of two builds (and takes all of its
// files at its load). Nothing else is kept: no table given by its address, no file of the
// user's, no copy of the page with a query string.
const CACHE = `orbalix-${SITE_VERSION}`;
const SCOPE = new URL('./', self.location).href;
const KEPT = new Set(SITE_FILES.map((name) => new URL(name, SCOPE).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(SITE_FILES.map((name) => new Request(name, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The worker of the build before tells a new one that waits to take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// A load of the page while a new build's worker waits: it takes over, and the load starts
// again (a response that refreshes at once), to be served by it whole.
function handOver() {
  self.registration.waiting.postMessage('take-over');
  return new Response('', { headers: { 'Content-Type': 'text/html', Refresh: '0' } });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.hash = '';
  // A load of the page, with or without a query string, is the page itself.
  const page = request.mode === 'navigate' && url.origin === self.location.origin &&
    (url.pathname === new URL(SCOPE).pathname || url.pathname.endsWith('/index.html'));
  const key = page ? new URL('index.html', SCOPE).href : url.search === '' ? url.href : null;
  if (key === null || !KEPT.has(key)) return;  // not a file of the site: the network's
  event.respondWith((async () => {
    if (page && self.registration.waiting) return handOver();
    const kept = await (await caches.open(CACHE)).match(key);
    return kept ?? fetch(request);
  })());
});
