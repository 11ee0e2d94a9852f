// Wordnest's data folder in the browser (passed to emcc with --pre-js, linked
// with -lidbfs.js).
//
// Before main() runs, /data is mounted on IDBFS and filled from IndexedDB;
// the game's start waits for that through a run dependency. XDG_DATA_HOME
// points the game's usual rule for its data folder there (/data/wordnest).
// When the browser refuses storage (private mode, site data blocked, no
// IndexedDB at all) or does not answer, the game still starts: the data
// folder is then a plain folder in memory elsewhere, and the game says once
// that progress will not be kept (engine/prefs/DataFolderSyncWeb.cpp reads the
// verdict left in Module.wordnestStorage, and flushes the folder back later).
//
// IDBFS calls some failures back with no error: a load that "worked" without
// the database being open is a failure too.
//
// One tab at a time, as one process at a time on the desktop: two tabs would
// each flush their own copy of the folder and the last one would undo the
// other's progress. The page takes a Web Lock for its whole life before it
// loads the folder; a second tab waits a moment for it (a reload's old page
// lets go as it unloads) and otherwise leaves the folder alone and says why
// (engine/prefs/DataFolderLock.cpp reads heldElsewhere). Without Web Locks
// (an old browser, or a page not served from a secure origin) there is no
// guard, as there is none on a desktop file system without flock.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function wordnestLoadDataFolder() {
  var root = '/data';
  var state = Module['wordnestStorage'] = { folder: root, loaded: false, error: '', owner: 0, heldElsewhere: false };
  var locks = typeof navigator == 'object' && navigator.locks;
  if (!locks || typeof locks.request != 'function' || typeof AbortController != 'function') {
    wordnestLoadFolder(root, state);
    return;
  }
  addRunDependency('wordnest-one-tab');
  var patience = new AbortController();
  var waited = setTimeout(function() { patience.abort(); }, 4000);
  locks.request('wordnest-data-folder', { signal: patience.signal }, function() {
    clearTimeout(waited);
    wordnestLoadFolder(root, state);
    removeRunDependency('wordnest-one-tab');
    // Held until the page goes away.
    return new Promise(function() {});
  }).catch(function(e) {
    clearTimeout(waited);
    if (e && e.name == 'AbortError') {
      // Still held when our patience ran out: another tab has the folder.
      state.heldElsewhere = true;
      state.error = 'open in another tab';
      ENV['XDG_DATA_HOME'] = '/memory';
      console.warn('Wordnest: the data folder is in use by another tab');
    } else {
      // Locks refused outright (site data blocked gives a SecurityError):
      // no guard, and the load below finds out what storage there is.
      wordnestLoadFolder(root, state);
    }
    removeRunDependency('wordnest-one-tab');
  });
});

function wordnestLoadFolder(root, state) {
  var useMemory = function(why) {
    state.loaded = false;
    state.error = why;
    // A load that answers late must not land under the open store: the game
    // keeps its folder somewhere IDBFS never writes.
    ENV['XDG_DATA_HOME'] = '/memory';
    console.warn('Wordnest: progress will not be kept: ' + why);
  };
  ENV['XDG_DATA_HOME'] = root;
  // Without IndexedDB at all IDBFS would stop the whole program on first use.
  if (typeof indexedDB == 'undefined' || !indexedDB) {
    useMemory('this browser offers no IndexedDB');
    return;
  }
  try {
    FS.mkdir(root);
    FS.mount(IDBFS, {}, root);
  } catch (e) {
    useMemory('IndexedDB storage is not available (' + (e.message || e) + ')');
    return;
  }
  var settled = false;
  var started = performance.now();
  var finish = function(why) {
    if (settled) return;
    settled = true;
    state.loadMs = performance.now() - started; // for the measurements in the notes
    clearTimeout(timer);
    // Without an open database the load did not happen, whatever IDBFS said
    // (site data blocked calls back with no error, or with a TypeError).
    if (!IDBFS.dbs[root]) {
      if (why) console.warn('Wordnest: IndexedDB: ' + why);
      why = 'the browser refused IndexedDB (site data blocked, or a private window)';
    }
    if (why) useMemory(why); else state.loaded = true;
    removeRunDependency('wordnest-data-folder');
  };
  addRunDependency('wordnest-data-folder');
  var timer = setTimeout(function() { finish('IndexedDB did not answer in time'); }, 10000);
  try {
    FS.syncfs(true, function(error) {
      finish(error ? String((error && error.message) || error || 'loading failed') : '');
    });
  } catch (e) {
    finish(String(e.message || e));
  }
}
