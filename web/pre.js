// The page's side of the game (linked into marlowin.js before the program).
// - The data folder /data lives in IndexedDB: it is loaded before the program starts, and saved
//   again whenever the program asks (after each committed write, and when the tab is hidden).
//   Without IndexedDB, or where it refuses, the folder is in memory and the page says that
//   progress is not kept.
// - Audio may only start after the player's first gesture: the first touch, click or key resumes
//   the audio context.
// - Module.marlowin is the game's automation surface for the page: the driver's dump and commands,
//   where a touch takes a cube, the figures of the data folder's saves.
/* global Module, FS, IDBFS, MARLOWIN_BUILD, addRunDependency, removeRunDependency */
Module.preRun = Module.preRun || [];
// The files the game reads only when a screen needs them (the puzzle pictures) are not in the data
// package: each is an empty entry in /content whose bytes are fetched the first time the game looks
// at the file (its size or its bytes), synchronously from the server, as the game reads its files;
// where the service worker already keeps them, the page puts them in place from its copy after the
// first frame, without the network. A fetch that fails is tried again at the next look.
Module.laterFiles = { wanted: 0, done: 0, failed: 0, fromCopy: 0, fill: {} };
function marlowinFetchNow(url) {
  var xhr = new XMLHttpRequest();
  xhr.open('GET', url, false);
  // The bytes as they are: one character a byte (a page's synchronous request has no binary type).
  xhr.overrideMimeType('text/plain; charset=x-user-defined');
  xhr.send(null);
  if (xhr.status !== 200) throw new Error(xhr.status + ' ' + xhr.statusText);
  var text = xhr.responseText, bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}
Module.preRun.push(function () {
  var later = (typeof MARLOWIN_BUILD !== 'undefined' && MARLOWIN_BUILD.later) || [];
  later.forEach(function (url) {
    var path = '/content/' + url.replace(/^later\//, '');
    var dir = path.slice(0, path.lastIndexOf('/'));
    FS.mkdirTree(dir);
    var node = FS.createFile(dir, path.slice(dir.length + 1), null, true, false);
    var loaded = false;
    function load() {
      if (loaded) return;
      try {
        node.contents = marlowinFetchNow(url);
        node.usedBytes = node.contents.length;
        loaded = true;
        Module.laterFiles.done++;
      } catch (e) {
        Module.laterFiles.failed++;
        console.log('marlowin: ' + url + ' could not be fetched (' + e.message + ')');
      }
    }
    // Bytes found without the network (the service worker's copy, read by the page after the first
    // frame): a synchronous request is not answered by the worker, so offline it would fail.
    Module.laterFiles.fill[url] = function (bytes) {
      if (loaded) return;
      node.contents = bytes;
      node.usedBytes = bytes.length;
      loaded = true;
      Module.laterFiles.done++;
      Module.laterFiles.fromCopy++;
    };
    var nodeOps = node.node_ops, streamOps = node.stream_ops;
    node.node_ops = Object.assign({}, nodeOps, { getattr: function (n) { load(); return nodeOps.getattr(n); } });
    node.stream_ops = Object.assign({}, streamOps, {
      read: function (stream, buffer, offset, length, position) {
        load();
        return streamOps.read(stream, buffer, offset, length, position);
      },
      llseek: function (stream, offset, whence) {
        load();
        return streamOps.llseek(stream, offset, whence);
      },
    });
    Module.laterFiles.wanted++;
  });
});

// One save at a time; a request during a save runs one more save after it. `off` says why nothing
// is saved (no IndexedDB, or it refused): the game then plays on a data folder in memory.
Module.dataSaves = { count: 0, failed: 0, lastMs: 0, maxMs: 0, totalMs: 0, busy: false, again: false, off: null };
function marlowinNoSaving(why) {
  Module.dataSaves.off = why;
  console.log('marlowin: progress is not kept: ' + why);
  if (window.marlowinPage) {
    window.marlowinPage.showNotice('Progress is not kept: this browser does not let the game save here. ' +
      'You can play, but what you do is lost when the page closes.');
  }
}
Module.preRun.push(function () {
  FS.mkdir('/data');
  var idb = null;
  try {
    idb = window.indexedDB || null;
  } catch (e) {
    idb = null;  // reading it may throw where storage is forbidden
  }
  if (!idb) {
    marlowinNoSaving('this browser offers no IndexedDB here');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('data-folder');
  FS.syncfs(true, function (err) {
    if (err) {
      // IndexedDB refused (a private window, storage turned off): the folder stays in memory.
      FS.unmount('/data');
      marlowinNoSaving('IndexedDB refused access (' + err + ')');
    }
    removeRunDependency('data-folder');
  });
});

Module.marlowinSave = function () {
  var s = Module.dataSaves;
  if (s.off) return;
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  var begun = performance.now();
  FS.syncfs(false, function (err) {
    var ms = performance.now() - begun;
    s.busy = false;
    s.count++;
    s.lastMs = ms;
    s.totalMs += ms;
    if (ms > s.maxMs) s.maxMs = ms;
    if (err) {
      s.failed++;
      console.error('marlowin: saving the data folder failed: ' + err);
      if (s.failed === 1 && window.marlowinPage) {
        window.marlowinPage.showNotice('Progress could not be saved: the browser refused to store it (' + err + ').');
      }
    }
    if (s.again) { s.again = false; Module.marlowinSave(); }
  });
};

(function resumeAudioOnFirstGesture() {
  var events = ['touchend', 'mouseup', 'keydown', 'click'];
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;  // not opened yet: the next gesture tries again
    if (ctx.state === 'suspended') ctx.resume();
    if (ctx.state !== 'closed') events.forEach(function (e) { document.removeEventListener(e, resume, true); });
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
})();

Module.firstFrameMs = null;
Module.onFirstFrame = function () {
  Module.firstFrameMs = performance.now();
  var loading = document.getElementById('loading');
  if (loading) loading.remove();
  if (window.marlowinPage) window.marlowinPage.afterFirstFrame();
};
// The program could not start (no WebGL 2 context, no renderer): the page says so.
Module.onProgramFailed = function (why) {
  if (window.marlowinPage) window.marlowinPage.programFailed(why);
};
// One haptic pulse, where the device can vibrate.
Module.vibrate = function (ms) {
  if (navigator.vibrate) {
    try { navigator.vibrate(ms); } catch (e) {}
  }
};

Module.marlowin = {
  dump: function () { return JSON.parse(Module.ccall('marlowin_dump', 'string', [], [])); },
  command: function (line) { return Module.ccall('marlowin_command', 'string', ['string'], [line]); },
  cubePoint: function (cell) {
    return JSON.parse(Module.ccall('marlowin_cube_point', 'string', ['number'], [cell]));
  },
  saves: function () { return Object.assign({}, Module.dataSaves); },
};

// The tab going away: a last save (the program's own pause handler has written by then).
window.addEventListener('pagehide', function () { Module.marlowinSave(); });
