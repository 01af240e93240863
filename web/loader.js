// The page's loader: checks that the game can run here, downloads the program and its data with a
// bar that counts both, starts the program, and after its first frame registers the service worker
// (the game offline). The files the game reads only later are fetched when it reads them (pre.js). Where the game
// cannot run, the page says why in words, and what to try.
/* global MARLOWIN_BUILD, FS */
var Module;
(function () {
  'use strict';
  var build = window.MARLOWIN_BUILD || { version: 'unknown', sizes: {}, later: [] };
  var page = (window.marlowinPage = {});
  // The canvas is drawn at the device pixel ratio up to 2, and at most 1.5 million pixels: a
  // phone's screen at 3 would cost more than twice the pixels for little the eye can see (the
  // interface's text is drawn from distance fields, sharp at any scale).
  var pixelBudget = { maxRatio: 2, maxPixels: 1500000 };

  // --- words on the page ------------------------------------------------------------------------
  // The page speaks the browser's language as the game does: the exact table (pt-BR -> pt_BR), then
  // the bare language, then a regional table of it, else English. English keeps its longer advice.
  var texts = (function () {
    var all = (build.page && build.page.texts) || {};
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    for (var i = 0; i < wanted.length; ++i) {
      var code = String(wanted[i]).replace('-', '_');
      var bare = code.split('_')[0].toLowerCase();
      if (all[code]) return { lang: code, t: all[code] };
      if (all[bare]) return { lang: bare, t: all[bare] };
      for (var k in all) if (k.split('_')[0] === bare) return { lang: k, t: all[k] };
    }
    return { lang: 'en', t: null };
  })();
  page.language = texts.lang;
  document.documentElement.lang = texts.lang.replace('_', '-');
  // The table's words away from English; `english` (paragraphs) in English.
  function words(key, english) {
    return texts.lang !== 'en' && texts.t && texts.t[key] ? [texts.t[key]] : english;
  }
  page.showMessage = function (paragraphs) {
    var box = document.getElementById('message-text');
    box.textContent = '';
    paragraphs.forEach(function (text) {
      var p = document.createElement('p');
      p.textContent = text;
      box.appendChild(p);
    });
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    document.getElementById('message').style.display = 'flex';
    page.message = paragraphs.join(' ');
  };
  var noticeTimer = null;
  page.showNotice = function (text, seconds) {
    var notice = document.getElementById('notice');
    notice.textContent = text;
    notice.hidden = false;
    notice.style.opacity = '1';
    page.notice = text;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () {
      notice.style.opacity = '0';
      noticeTimer = setTimeout(function () { notice.hidden = true; }, 1000);
    }, (seconds || 12) * 1000);
  };
  function setProgress(fraction, text) {
    var bar = document.querySelector('#bar div');
    var percent = document.getElementById('percent');
    if (bar) bar.style.width = (100 * Math.min(1, fraction)).toFixed(1) + '%';
    if (percent) percent.textContent = text || Math.floor(100 * Math.min(1, fraction)) + ' %';
  }
  function failed(what, error) {
    page.showMessage(words('error', [what + ' (' + (error && error.message ? error.message : String(error)) + ').',
      'Check the connection and reload the page. Once the game has run here, it also starts without a network.']));
  }

  // --- can it run here? -------------------------------------------------------------------------
  var gl = null;
  try {
    gl = document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    gl = null;
  }
  if (!gl) {
    page.showMessage(words('no_webgl', [
      'This browser cannot draw the game: it needs WebGL 2, which is switched off or missing here.',
      'Try turning on hardware acceleration (graphics acceleration) in the browser\'s settings, updating the browser, or another browser.',
    ]));
    return;
  }
  var loseProbe = gl.getExtension('WEBGL_lose_context');
  if (loseProbe) loseProbe.loseContext();
  gl = null;

  // --- the program ------------------------------------------------------------------------------
  Module = {
    canvas: document.getElementById('canvas'),
    // The game's log lines go to the console at their own level.
    print: function (text) { console.log(text); },
    printErr: function (text) {
      if (/\[(error|critical)\]/.test(text)) console.error(text);
      else if (/\[warn(ing)?\]/.test(text)) console.warn(text);
      else console.log(text);
    },
    setStatus: function () {},
    pixelBudget: pixelBudget,
    onAbort: function (what) {
      page.showMessage(words('error', ['The game stopped with an error (' + what + ').', 'Reload the page to start it again.']));
    },
  };
  Module.canvas.addEventListener('webglcontextcreationerror', function (e) {
    page.webglError = e.statusMessage || 'unknown';
  });
  // Called by the program when it cannot start (web/pre.js).
  page.programFailed = function (why) {
    page.showMessage(/WebGL/.test(why)
      ? words('no_webgl', ['This browser cannot draw the game: ' + why + '.',
         'Try turning on hardware acceleration in the browser\'s settings, updating the browser, or another browser.'])
      : words('error', ['The game cannot start: ' + why + '.', 'Reload the page to try again.']));
  };

  var total = 0, got = {};
  ['marlowin.wasm', 'marlowin.data'].forEach(function (f) { total += build.sizes[f] || 0; });
  function counted(name, bytes) {
    got[name] = bytes;
    var sum = 0;
    for (var k in got) sum += got[k];
    setProgress(total > 0 ? sum / total : 0);
  }
  // The file's bytes, counted as they arrive (the counts are of the file itself, whatever encoding
  // the server sent it in).
  function download(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { counted(name, b.byteLength); return b; });
      }
      var reader = response.body.getReader(), chunks = [], n = 0;
      return (function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(n), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          n += step.value.length;
          counted(name, n);
          return pump();
        });
      })();
    });
  }
  setProgress(0);
  Promise.all([download('marlowin.wasm'), download('marlowin.data')]).then(function (files) {
    Module.wasmBinary = files[0];
    var data = files[1];
    Module.getPreloadedPackage = function () {
      var d = data;
      data = null;
      return d;
    };
    setProgress(1, texts.lang !== 'en' && texts.t && texts.t.loading ? texts.t.loading : 'Starting…');
    var script = document.createElement('script');
    script.src = 'marlowin.js';
    script.onerror = function () { failed('The game could not be downloaded', 'marlowin.js'); };
    document.body.appendChild(script);
  }).catch(function (e) { failed('The game could not be downloaded', e); });

  // --- after the first frame: the game kept for offline use -------------------------------------
  page.afterFirstFrame = function () {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    // The files the game reads later, where the worker's cache has them (nothing is downloaded).
    build.later.forEach(function (url) {
      caches.match(url).then(function (response) {
        return response ? response.arrayBuffer() : null;
      }).then(function (bytes) {
        var fill = Module.laterFiles && Module.laterFiles.fill[url];
        if (bytes && fill) fill(new Uint8Array(bytes));
      }).catch(function () {});
    });
    // A visit looks for a new build at once (registering again alone does not).
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      return registration.update();
    }).catch(function (e) {
      console.log('marlowin: the game is not kept for offline use here (' + e.message + ')');
    });
  };
})();
