// The browser's side of the save. The game's store makes every write durable with an fsync; in
// the browser its files live in memory (/save), so an fsync asks for the folder to be written back
// to the browser's storage (IndexedDB, in the layout Emscripten's IDBFS reads at start).
//
// The copy is taken once the game's frame has returned, never during it: the store commits a
// write within one call, journal and all, so between frames the files are always a finished state.
// Taking them mid-write could keep a journal that would undo the write at the next start.
//
// Each copy goes out at once as one IndexedDB transaction holding everything it changes (puts and
// deletes, nothing that waits on an answer) and is committed right away; a later copy does not
// wait for an earlier one, since IndexedDB applies transactions on the same store in the order
// they were made. So a tab closed a moment after a write has already handed the write over.
mergeInto(LibraryManager.library, {
  $TwinlaneStorage__deps: ["$FS", "$IDBFS", "$PATH"],
  // The page writes back too when the tab goes to the background or closes (at once, not after
  // the current task), and tells the store what the browser's storage held at start.
  $TwinlaneStorage__postset: 'Module["twinlanePersist"] = function () { TwinlaneStorage.write(); };' +
                             'Module["twinlaneStorageLoaded"] = function () { TwinlaneStorage.loaded(); };',
  $TwinlaneStorage: {
    folder: "/save",
    requested: false,
    pending: 0, // transactions made and not finished
    written: 0,
    failing: false,
    // path -> modification time (ms) of what IndexedDB holds once the pending transactions are
    // done; null when that is not known, and the next copy replaces the whole store.
    stored: null,

    request: function () {
      if (TwinlaneStorage.requested) return;
      TwinlaneStorage.requested = true;
      TwinlaneStorage.report();
      Promise.resolve().then(TwinlaneStorage.write);
      // For the page's tests: the moment the game asked for a write.
      if (Module["twinlaneWriteAsked"]) Module["twinlaneWriteAsked"]();
    },

    // The folder was just read in from IndexedDB: it holds what the folder holds.
    loaded: function () {
      var stored = {};
      try {
        var entries = TwinlaneStorage.snapshot();
        Object.keys(entries).forEach(function (path) { stored[path] = entries[path].timestamp.getTime(); });
        TwinlaneStorage.stored = stored;
      } catch (e) {
        TwinlaneStorage.stored = null;
      }
    },

    // The folder's files and folders as IDBFS keeps them: path -> {timestamp, mode, contents}.
    snapshot: function () {
      var entries = {};
      var check = [TwinlaneStorage.folder];
      while (check.length) {
        var dir = check.pop();
        FS.readdir(dir).forEach(function (name) {
          if (name === "." || name === "..") return;
          var path = PATH.join2(dir, name);
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) {
            entries[path] = { timestamp: stat.mtime, mode: stat.mode };
            check.push(path);
          } else if (FS.isFile(stat.mode)) {
            entries[path] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
          }
        });
      }
      return entries;
    },

    write: function () {
      TwinlaneStorage.requested = false;
      var entries;
      try {
        entries = TwinlaneStorage.snapshot();
      } catch (e) {
        return TwinlaneStorage.finish(null, e);
      }
      var old = TwinlaneStorage.stored;
      var stored = {};
      var puts = [];
      var deletes = [];
      Object.keys(entries).forEach(function (path) {
        var time = entries[path].timestamp.getTime();
        stored[path] = time;
        if (!old || old[path] !== time) puts.push(path);
      });
      if (old) {
        Object.keys(old).forEach(function (path) {
          if (!(path in entries)) deletes.push(path);
        });
        if (!puts.length && !deletes.length) return TwinlaneStorage.report();
      }
      // The database was opened when the folder was read in at start; IDBFS keeps it open.
      IDBFS.getDB(TwinlaneStorage.folder, function (err, db) {
        if (err) return TwinlaneStorage.finish(null, err);
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          if (!old) store.clear();
          puts.forEach(function (path) { store.put(entries[path], path); });
          deletes.forEach(function (path) { store.delete(path); });
        } catch (e) {
          return TwinlaneStorage.finish(null, e);
        }
        TwinlaneStorage.stored = stored;
        TwinlaneStorage.pending++;
        TwinlaneStorage.report();
        transaction.oncomplete = function () { TwinlaneStorage.finish(transaction, null); };
        transaction.onabort = function () {
          TwinlaneStorage.finish(transaction, transaction.error || "the write was refused");
        };
        // Nothing more goes into it: the browser may write it without waiting for this page.
        if (transaction.commit) transaction.commit();
      });
    },

    finish: function (transaction, err) {
      if (transaction) TwinlaneStorage.pending--;
      if (err) {
        // What the storage holds is not known now: the next copy rewrites it whole.
        TwinlaneStorage.stored = null;
        // Said once until a write goes through again; the game plays on from memory meanwhile.
        if (!TwinlaneStorage.failing) {
          console.warn("twinlane: the save could not be written to the browser's storage (" + err + ")");
        }
        TwinlaneStorage.failing = true;
      } else {
        TwinlaneStorage.failing = false;
        TwinlaneStorage.written++;
      }
      TwinlaneStorage.report();
    },

    report: function () {
      Module["twinlaneSaves"] = TwinlaneStorage.written;
      Module["twinlaneSaving"] = TwinlaneStorage.requested || TwinlaneStorage.pending > 0;
    },
  },

  // The page draws at most two device pixels per CSS pixel: a phone's eye cannot tell three from
  // two, and the third costs more than twice the pixels of every frame. SDL asks this for the
  // size of its canvas (at start and when the page is resized); text is drawn at that size.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1;
    return Math.min(ratio, 2);
  },

  fd_sync__deps: ["$TwinlaneStorage"],
  fd_sync: function (fd) {
    TwinlaneStorage.request();
    return 0;
  },

  __syscall_fdatasync__deps: ["$TwinlaneStorage"],
  __syscall_fdatasync: function (fd) {
    TwinlaneStorage.request();
    return 0;
  },

  twinlane_page_number: function (name, fallback) {
    var text = new URLSearchParams(location.search).get(UTF8ToString(name));
    var value = parseInt(text, 10);
    return text !== null && String(value) === text && value >= 0 && value < 1e9 ? value : fallback;
  },

  // SDL's sound calls these from its own JavaScript, which the linker does not see.
  twinlane_page_has__deps: ["$autoResumeAudioContext", "$dynCall"],
  twinlane_page_has: function (name) {
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
  },

  twinlane_page_report: function (text) {
    Module["twinlaneReport"](UTF8ToString(text));
  },

  twinlane_page_first_frame: function () {
    Module["twinlaneFirstFrame"]();
  },

  twinlane_page_closed: function (why) {
    Module["twinlaneClosed"](UTF8ToString(why));
  },
});
