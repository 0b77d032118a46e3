// Runs inside lurk.js before the game starts (emcc --pre-js): the data folder in IndexedDB, the
// assets' place, the page's arguments, the page-hidden pause and the audio unlock.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.LURK_ASSETS_DIR = '/assets';
  // The data folder (save, settings, log) lives in IndexedDB: read in before main, copied back
  // after each save (DataFolder::Flush) and when the page is hidden.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lurk-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('[Web] the saved data could not be read from IndexedDB:', err);
    removeRunDependency('lurk-data');
  });
});

(function () {
  var flushing = false;
  var again = false;
  Module.lurkFlushData = function () {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('[Web] the data folder could not be written to IndexedDB:', err);
      flushing = false;
      Module.lurkFlushes = (Module.lurkFlushes || 0) + 1;
      if (again) { again = false; Module.lurkFlushData(); }
    });
  };
  Module.lurkFlushIdle = function () { return !flushing && !again; };
})();

// Browsers may drop a site's storage under pressure unless it is persistent.
if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
  navigator.storage.persist().then(function (granted) {
    console.log('[Web] persistent storage ' + (granted ? 'granted' : 'not granted (the browser may clear it)'));
  }).catch(function () {});
}

// A hidden page pauses the game (and saves); shown again, it resumes.
(function () {
  var started = false;
  var hidden = false;
  function tell(nowHidden) {
    if (!started || nowHidden === hidden) return;
    hidden = nowHidden;
    Module._lurk_page_visibility(hidden ? 1 : 0);
  }
  var before = Module.onGameStarted;
  Module.onGameStarted = function () {
    started = true;
    if (before) before();
    if (document.visibilityState === 'hidden') tell(true);
  };
  document.addEventListener('visibilitychange', function () { tell(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { tell(true); });
  window.addEventListener('pageshow', function () { tell(document.visibilityState === 'hidden'); });
})();

// Web Audio starts suspended until a gesture; only the end of a touch (or a click or key) counts.
// Sounds and music asked for before then are already playing into the suspended context and are
// heard from the moment it resumes.
(function () {
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Wrapped = function (options) {
      var ctx = new Original(options);
      contexts.push(ctx);
      return ctx;
    };
    Wrapped.prototype = Original.prototype;
    window[name] = Wrapped;
  });
  function unlock() {
    contexts.forEach(function (ctx) {
      if (ctx.state !== 'running') ctx.resume().catch(function () {});
    });
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, true);
  });
  Module.lurkAudioState = function () {
    return contexts.map(function (ctx) { return ctx.state; });
  };
})();
