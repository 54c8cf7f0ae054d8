// The page around the program: the address's query as its arguments, the loading bar, "tap to play"
// (which unlocks sound and asks for fullscreen), no scroll or pinch zoom, and what the program reports
// (window.dustwain: the facts the page and its tests read).
(function () {
  'use strict';
  var facts = window.dustwain = {started: false, firstFrame: null, summary: null, stored: 0, error: null, reports: []};
  var $ = function (id) { return document.getElementById(id); };
  var query = new URLSearchParams(location.search);
  var autoplay = query.has('autoplay');

  function progress(fraction, text) {
    $('loading-fill').style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) $('loading-text').textContent = text;
  }
  function fail(message) {
    facts.error = message;
    var box = $('failure');
    box.textContent = 'The game could not start: ' + message;
    box.classList.remove('hidden');
    $('loading').classList.add('hidden');
    $('tap').classList.add('hidden');
  }

  // Pinch zoom and double-tap zoom are off (iOS ignores user-scalable=no); the canvas takes every touch.
  ['gesturestart', 'gesturechange', 'gestureend'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, {passive: false});
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, {passive: false});
  document.addEventListener('dblclick', function (e) { e.preventDefault(); }, {passive: false});

  // The program's code is fetched (index.html asked for it first) and compiled from here on, beside the
  // content's download, instead of once dustwain.js has loaded and run.
  function fetchCode() {
    return fetch('dustwain.wasm', {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('dustwain.wasm could not be loaded (HTTP ' + response.status + ')');
      return response;
    });
  }
  function compileWhole(response) {
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  }
  // The code uses WebAssembly's vector instructions (a few per cent off the frame step); a browser without them
  // is told so instead of failing on a compile error. This probe is the smallest function using them.
  var vectors = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0,
    253, 15, 253, 98, 11]);
  var tooOld = typeof WebAssembly !== 'object' || !WebAssembly.validate(vectors);
  // Compiled as it arrives; a host that serves .wasm under another type than application/wasm gets
  // the slower way (the whole file, then compiled).
  var code = tooOld
    ? Promise.reject(new Error('this browser is too old for the game (it needs WebAssembly with vector instructions: ' +
        'Chrome or Android 91, Firefox 89, Safari or iOS 16.4, or newer)'))
    : fetchCode().then(function (response) {
      if (!WebAssembly.compileStreaming) return compileWhole(response);
      return WebAssembly.compileStreaming(response).catch(function () { return fetchCode().then(compileWhole); });
    });
  code.catch(function () { /* reported when the program asks for its code (instantiateWasm) */ });

  var dependencies = 0;
  window.Module = {
    canvas: $('canvas'),
    arguments: Array.from(query.entries()).map(function (entry) { return entry[1] ? entry[0] + '=' + entry[1] : entry[0]; }),
    // "Downloading data... (loaded/total)" from the content package; the program's own parts count as steps.
    setStatus: function (text) {
      var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(0.2 + 0.7 * (parseFloat(m[1]) / parseInt(m[3], 10)), 'Loading…');
    },
    monitorRunDependencies: function (left) {
      dependencies = Math.max(dependencies, left);
      if (dependencies > 0) progress(0.2 + 0.75 * (1 - left / dependencies));
    },
    onDustwain: function (name, value) {
      facts.reports.push([name, value]);
      if (name === 'started') facts.started = value;
      else if (name === 'stored') facts.stored = parseInt(value, 10);
      else if (name === 'summary') facts.summary = value;
      else if (name === 'error') fail(value);
      else if (name === 'firstFrame') {
        facts.firstFrame = performance.now();
        progress(1);
        $('loading').classList.add('hidden');
        if (!autoplay) $('tap').classList.remove('hidden');
      }
    },
    // The code compiled above, instantiated with the program's imports.
    instantiateWasm: function (imports, receive) {
      code.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (error) { fail(String(error && error.message || error)); });
      return {};
    },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { fail(String(what)); }
  };
  progress(0.05, 'Loading…');

  // The first tap: sound may start (browsers keep audio locked until a gesture), fullscreen where the
  // browser allows it, and the game's frames begin.
  function play(event) {
    event.preventDefault();
    var tap = $('tap');
    if (tap.classList.contains('hidden')) return;
    tap.classList.add('hidden');
    var root = document.documentElement;
    var full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (full && !document.fullscreenElement) {
      try {
        var asked = full.call(root, {navigationUI: 'hide'});
        if (asked && asked.catch) asked.catch(function () { /* refused: the page plays as it is */ });
      } catch (e) { /* not allowed here */ }
    }
    try {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
    } catch (e) { /* not supported */ }
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') audio.resume();
    Module._dustwain_play();
    $('canvas').focus();
  }
  $('tap').addEventListener('pointerup', play);
  $('tap').addEventListener('touchend', play, {passive: false});
  $('tap').addEventListener('keydown', play);
  document.addEventListener('keydown', function (e) {
    if (!$('tap').classList.contains('hidden') && (e.key === 'Enter' || e.key === ' ')) play(e);
  });
  window.addEventListener('error', function (e) { if (!facts.firstFrame) fail(e.message || 'a script failed'); });
})();
