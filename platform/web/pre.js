// Runs before the game's main(): the save folder is read in from the browser's storage first, so
// the game opens its save as it would on a disk.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("twinlane-save");
  FS.syncfs(true, function (err) {
    if (err) {
      // No storage (a private window, storage turned off): the game plays from memory and says so.
      console.warn("twinlane: the browser's storage cannot be read (" + err + "); progress stays in memory");
    }
    Module["twinlaneStorageRead"] = !err;
    // What the storage holds now is what the folder holds: later copies write only what changed.
    if (!err && Module["twinlaneStorageLoaded"]) Module["twinlaneStorageLoaded"]();
    removeRunDependency("twinlane-save");
  });
});
