// The browser's side of the save. The game's store makes every write durable with an fsync; in
// the browser its files live in memory (/save), so an fsync asks for the folder to be written back
// to the browser's storage (IndexedDB, in the layout Emscripten's IDBFS reads at start).
//
// The copy is taken once the game's frame has returned, never during it: the store commits a
// write within one call, journal and all, so between frames the files are always a finished state.
// Taking them mid-write could keep a journal that would undo the write at the next start. The
// copy is taken at once and written as one IndexedDB transaction; a write asked for meanwhile is
// copied when that one has finished.
mergeInto(LibraryManager.library, {
  $TwinlaneStorage__deps: ["$FS", "$IDBFS", "$PATH"],
  // The page writes back too when the tab goes to the background or closes.
  $TwinlaneStorage__postset: 'Module["twinlanePersist"] = function () { TwinlaneStorage.request(); };',
  $TwinlaneStorage: {
    folder: "/save",
    requested: false,
    writing: false,
    again: false,
    written: 0,
    failing: false,
    stored: {}, // path -> modification time (ms) of what IndexedDB holds

    request: function () {
      if (TwinlaneStorage.requested) return;
      TwinlaneStorage.requested = true;
      Module["twinlaneSaving"] = true;
      Promise.resolve().then(TwinlaneStorage.write);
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
      if (TwinlaneStorage.writing) {
        TwinlaneStorage.again = true;
        return;
      }
      var entries;
      try {
        entries = TwinlaneStorage.snapshot();
      } catch (e) {
        return TwinlaneStorage.finish(e);
      }
      TwinlaneStorage.writing = true;
      IDBFS.getDB(TwinlaneStorage.folder, function (err, db) {
        if (err) return TwinlaneStorage.finish(err);
        var stored = {};
        try {
          var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          Object.keys(entries).forEach(function (path) {
            var time = entries[path].timestamp.getTime();
            stored[path] = time;
            if (TwinlaneStorage.stored[path] !== time) store.put(entries[path], path);
          });
          // What is gone from the folder is gone from the storage: keys it holds but the folder not.
          store.getAllKeys().onsuccess = function (event) {
            event.target.result.forEach(function (path) {
              if (!(path in entries)) store.delete(path);
            });
          };
          transaction.oncomplete = function () {
            TwinlaneStorage.stored = stored;
            TwinlaneStorage.finish(null);
          };
          transaction.onerror = function (event) {
            event.preventDefault();
            TwinlaneStorage.stored = {};
            TwinlaneStorage.finish(transaction.error || "the write was refused");
          };
        } catch (e) {
          TwinlaneStorage.finish(e);
        }
      });
    },

    finish: function (err) {
      TwinlaneStorage.writing = false;
      if (err) {
        // Said once until a write goes through again; the game plays on from memory meanwhile.
        if (!TwinlaneStorage.failing) {
          console.warn("twinlane: the save could not be written to the browser's storage (" + err + ")");
        }
        TwinlaneStorage.failing = true;
      } else {
        TwinlaneStorage.failing = false;
        TwinlaneStorage.written++;
      }
      Module["twinlaneSaves"] = TwinlaneStorage.written;
      if (TwinlaneStorage.again) {
        TwinlaneStorage.again = false;
        TwinlaneStorage.request();
      } else {
        Module["twinlaneSaving"] = TwinlaneStorage.requested;
      }
    },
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
