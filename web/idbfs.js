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
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function wordnestLoadDataFolder() {
  var root = '/data';
  var state = Module['wordnestStorage'] = { folder: root, loaded: false, error: '', owner: 0 };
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
});
