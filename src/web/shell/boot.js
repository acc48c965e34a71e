// The page around the game: the canvas kept at the game's shape, touches
// that only play, sound unlocked by the first touch, the content arriving
// title first, the page hidden as the game's suspend, the offline worker and
// the script hook (window.playshop.runScript).
(function () {
  'use strict';
  var WIDTH = 1136, HEIGHT = 768;
  var canvas = document.getElementById('canvas');
  var bar = document.getElementById('bar');
  var loading = document.getElementById('loading');
  var started = performance.now();
  var state = {
    firstFrameMs: null, contentReady: false, errors: [], frames: 0, audio: 'none', hidden: false
  };

  // --- The canvas: the largest 1136:768 box in the viewport, centred.
  function fit() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var scale = Math.min(vw / WIDTH, vh / HEIGHT);
    var w = Math.max(1, Math.floor(WIDTH * scale)), h = Math.max(1, Math.floor(HEIGHT * scale));
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((vw - w) / 2) + 'px';
    canvas.style.top = Math.floor((vh - h) / 2) + 'px';
  }
  fit();
  // Ours runs before the game's own resize handler, which reads this size.
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', function () {
    setTimeout(function () { fit(); window.dispatchEvent(new Event('resize')); }, 100);
  });

  // --- Touches play the game and nothing else: no scroll, zoom, selection
  // or menu.
  function stop(e) { e.preventDefault(); }
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('touchstart', function (e) { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  // --- Sound: browsers start it only in answer to a gesture.
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function unlockAudio() {
    var context = audioContext();
    if (!context || state.hidden) return;
    if (context.state !== 'running') context.resume();
    if (context.state === 'running' || context.state === 'suspended') state.audio = context.state;
  }
  ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, true);
  });

  // --- The page hidden is the game's suspend: frames stop, the clock holds,
  // the sound pauses; shown again, all comes back.
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    state.hidden = hidden;
    var context = audioContext();
    if (context) {
      if (hidden) context.suspend(); else if (state.audio === 'running') context.resume();
    }
    if (Module._playshop_page_hidden) Module._playshop_page_hidden(hidden ? 1 : 0);
  });

  // --- Loading: the title's package first, the rest behind the title.
  var packages = { title: { loaded: 0, total: 0 }, rest: { loaded: 0, total: 0 } };
  var current = 'title';
  function showProgress() {
    var loaded = packages.title.loaded + packages.rest.loaded;
    var total = Math.max(1, packages.title.total + packages.rest.total);
    var share = state.firstFrameMs === null ? 0.5 * loaded / total : 0.5 + 0.5 * packages.rest.loaded / Math.max(1, packages.rest.total);
    bar.style.width = Math.max(3, Math.round(100 * share)) + '%';
  }
  function loadRest() {
    current = 'rest';
    var script = document.createElement('script');
    script.src = 'content-rest.js';
    script.onerror = function () { console.error('playshop: the rest of the game could not be loaded'); };
    document.body.appendChild(script);
  }

  var params = new URLSearchParams(location.search);
  var args = [];
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('ads')) args.push('--ads', params.get('ads'));
  // A benchmark's trip (bench/web_frames.sh): trip=shift or trip=idle:MS,
  // finish=1 to finish each frame's drawing within its time, passes=N.
  if (params.get('trip')) args.push('--trip', params.get('trip'));
  if (params.get('finish')) args.push('--finish-drawing', params.get('finish'));
  if (params.get('passes')) args.push('--draw-passes', params.get('passes'));

  window.Module = {
    arguments: args,
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        packages[current].loaded = Number(m[1]);
        packages[current].total = Number(m[2]);
        showProgress();
      }
    },
    monitorRunDependencies: function (left) {
      if (left === 0 && current === 'rest' && !state.contentReady && Module.calledRun) {
        state.contentReady = true;
        Module._playshop_content_ready();
        bar.style.width = '100%';
        loading.className = 'done';
        registerWorker();
      }
    },
    playshopFrame: function (ms) {
      state.frames++;
      if (state.frameCosts) state.frameCosts.push(ms);
    },
    playshopRenderer: function (name) {
      var gl = Module.ctx, info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      state.renderer = name + (info ? ' (' + gl.getParameter(info.UNMASKED_RENDERER_WEBGL) + ')' : '');
    },
    playshopTrip: function (report) { state.trip = report; },
    playshopFirstFrame: function () {
      state.firstFrameMs = performance.now() - started;
      state.firstFrameAt = performance.now();
      showProgress();
      loadRest();
    },
    onAbort: function (what) { state.errors.push(String(what)); }
  };
  window.addEventListener('error', function (e) { state.errors.push(String(e.message || e)); });

  // --- Offline: the worker keeps every file of the site once it is all here.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('playshop: no offline copy (' + e + ')');
    });
  }

  // --- The script driver: runs a script on a game of its own, headless, on
  // exact frame steps, and gives its answers as the desktop's driver does.
  function whenReady() {
    return new Promise(function (resolve) {
      (function check() { if (state.contentReady) resolve(); else setTimeout(check, 20); })();
    });
  }
  function runScript(text, options) {
    options = options || {};
    var seed = options.seed === undefined ? 1 : options.seed;
    var ads = options.ads === 'simulated' ? 1 : 0;
    return whenReady().then(function () {
      var out = Module.ccall('playshop_run_script', 'string', ['string', 'number', 'number'], [text, seed, ads]);
      var newline = out.indexOf('\n');
      return { status: Number(out.slice(0, newline)), answers: out.slice(newline + 1) };
    });
  }
  // One line of the driver on the game on the page (scene, find, save...).
  function ask(line) { return Module.ccall('playshop_ask', 'string', ['string'], [line]); }
  window.playshop = { state: state, runScript: runScript, ask: ask };

  // ?script=FILE runs that script (a path of this site) and shows its answers.
  if (params.get('script')) {
    fetch(params.get('script')).then(function (r) { return r.text(); }).then(function (text) {
      return runScript(text, { seed: Number(params.get('scriptseed') || 1), ads: params.get('scriptads') || 'none' });
    }).then(function (result) {
      var pre = document.createElement('pre');
      pre.id = 'script-answers';
      pre.dataset.status = result.status;
      pre.textContent = result.answers;
      pre.style.cssText = 'position:absolute;left:0;top:0;margin:0;max-height:100%;overflow:auto;background:#fff;color:#000;font:12px monospace;user-select:text;';
      document.body.appendChild(pre);
      window.playshop.scriptResult = result;
    });
  }
})();
