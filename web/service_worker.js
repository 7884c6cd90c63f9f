// Keeps the page working without a network once it has been visited: every file of the
// folder is kept on install, and each request goes to the network first (so a new version
// is picked up at once) and falls back to the kept copy when the network cannot answer.
const CACHE = 'orbalix';
const FILES = [
  './', 'index.html', 'page.js', 'page.css', 'xterm.mjs', 'xterm.css', 'orbalix.js',
  'orbalix.wasm', 'orbalix.data', 'manifest.webmanifest', 'icon.svg',
  'downloads.js', 'meal_keeping.js', 'meal_panel.js', 'meal_side.js', 'meal_panel.css',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      if (kept) return kept;
      throw error;
    }
  })());
});
