// Wordnest's service worker: the game's files kept on the device, so that a
// second visit starts without waiting for the network and a start with no
// network at all plays too.
//
// scripts/build-web fills in the three lines below for each build: the
// version (a hash over the files' names), the files of this version (the page,
// its content-hashed script, module and content package, the manifest and the
// icons) and the folders beside the page whose files the game fetches once it
// runs. A new build is a new worker (the browser compares this file), which
// fetches its version's files in the background and waits; the page is told
// and asks it to take over at the game's next start (web/shell.html).
const VERSION = 'unbuilt';
const FILES = [];
const RUNTIME_FOLDERS = [];

const FILE_CACHE = 'wordnest-files-' + VERSION;
// Files fetched while the game runs, kept as they come; of this version too,
// so that a new version never plays with an old one's sounds or words.
const RUNTIME_CACHE = 'wordnest-runtime-' + VERSION;

const scope = new URL(self.registration.scope);
const inScope = (url) => url.origin === scope.origin && url.pathname.startsWith(scope.pathname);
const relative = (url) => url.pathname.slice(scope.pathname.length);
// The content-hashed names never change their bytes: the browser's own cache
// may answer for them. The rest is asked again (an ETag makes that cheap).
const hashed = (name) => /\.[0-9a-f]{10}\.[a-z]+$/.test(name);

// What the page downloaded itself before this worker ran (web/shell.html):
// taken from there rather than downloaded a second time.
const DOWNLOADED_CACHE = 'wordnest-downloaded';

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([caches.open(FILE_CACHE), caches.open(DOWNLOADED_CACHE)]).then(([cache, downloaded]) =>
    Promise.all(FILES.map((name) => {
      const request = new Request(new URL(name || './', scope), { cache: hashed(name) ? 'default' : 'no-cache' });
      const fetched = () => fetch(request).then((response) => {
        if (!response.ok) throw new Error(name + ' answered ' + response.status);
        return response;
      });
      return (hashed(name) ? downloaded.match(request.url) : Promise.resolve(undefined))
        .then((kept) => kept || fetched())
        .then((response) => cache.put(request.url, response));
    }))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((n) => n.startsWith('wordnest-') && n !== FILE_CACHE && n !== RUNTIME_CACHE)
      .map((n) => caches.delete(n))))
    // The page that registered this worker is served by it from now on, so
    // the files the game fetches while it runs are kept on the first visit too.
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  // A page opened while this worker was still installing is not its client
  // yet (the claim at activation came before it): it asks, and is taken.
  if (event.data === 'claim') event.waitUntil(self.clients.claim());
});

function fromNetworkKept(request, cacheName) {
  return fetch(request).then((response) => {
    if (response.ok && response.status === 200) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request, copy));
    }
    return response;
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || request.headers.has('range')) return;
  const url = new URL(request.url);
  if (!inScope(url)) return;
  const name = relative(url);

  // The page: this version's copy, whatever the query (?scene=...).
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) {
    event.respondWith(caches.open(FILE_CACHE)
      .then((cache) => cache.match(new URL('./', scope).href))
      .then((kept) => kept || fetch(request)));
    return;
  }
  if (FILES.includes(name)) {
    event.respondWith(caches.open(FILE_CACHE)
      .then((cache) => cache.match(url.href, { ignoreSearch: true }))
      .then((kept) => kept || fetch(request)));
    return;
  }
  if (RUNTIME_FOLDERS.some((folder) => name.startsWith(folder + '/'))) {
    event.respondWith(caches.open(RUNTIME_CACHE)
      .then((cache) => cache.match(request))
      .then((kept) => kept || fromNetworkKept(request, RUNTIME_CACHE)));
  }
  // Anything else (remote documents, the country lookup, ads) goes to the
  // network as it would without this worker.
});
