// Keeps the page's files so that Twin Lane starts at once, on a weak network or none. Every file of
// a build carries the build's version in its address, so the copies kept for one version are
// never mixed with another's: they are answered from the cache straight away and the network is
// never waited for. A new build is found by the browser's own check of this file (its version
// below changes with every build); it is fetched in the background into a cache of its own and
// waits until the page takes it at its next start. Nothing but the page's own files is fetched.
"use strict";

var VERSION = "@VERSION@";
var CACHE = "twinlane-" + VERSION;
var FILES = [@FILES@];

self.addEventListener("install", function (event) {
  // cache: "reload" asks the server, not the browser's HTTP cache, for the new version's files.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: "reload" }); }));
  }));
});

self.addEventListener("message", function (event) {
  if (event.data === "take") self.skipWaiting();
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name !== CACHE && (name === "twinlane" || name.indexOf("twinlane-") === 0);
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // The page itself, whatever its query (a seed, a language): this version's copy.
  var navigation = request.mode === "navigate";
  var kept = navigation ? caches.match("index.html", { cacheName: CACHE })
                        : caches.match(request, { cacheName: CACHE });
  event.respondWith(kept.then(function (answer) {
    if (answer) return answer;
    // Not one of this version's files (or the cache is gone): the network, and an older copy
    // of the same address when the network fails.
    return fetch(request).catch(function () {
      return caches.match(request, { ignoreSearch: navigation }).then(function (old) {
        return old || Response.error();
      });
    });
  }));
});
