// Keeps the page's files so that an installed Twin Lane plays offline. Online, every file comes
// fresh from the server (and the kept copy is renewed), so a new build is never mixed with an old
// one; offline, the kept copy answers. Nothing but the page's own files is ever fetched.
"use strict";

var CACHE = "twinlane";
var FILES = ["./", "index.html", "twinlane.js", "twinlane.wasm", "twinlane.data",
             "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
