// The page's side of the browser backend (src/engine/web/WebBackend.cpp), put together from the
// modules before it: loading (load.js), save ownership (saves.js), pictures (art.js), sound
// (sound.js), input (input.js), the automation interface (automation.js) and updates
// (update.js). It hands the frames the game records to the painter (paint.js picks WebGL or
// Canvas 2D) and starts the game's code.
"use strict";
(function () {
  const W = window.FacePuzzleWeb;
  const canvas = document.getElementById("game");
  const stage = document.getElementById("stage");
  const notice = document.getElementById("notice");

  function say(text) {
    notice.textContent = text;
    notice.classList.add("shown");
  }

  // ?seed=N&ads=MODE&today=YYYY-MM-DD&lang=CODE become the game's command line; nothing else of
  // the address reaches it.
  // The game checks the values and leaves out, with a console line, those it cannot use.
  function argumentsFromQuery() {
    const q = new URLSearchParams(location.search);
    const args = [];
    for (const name of ["seed", "ads", "today", "lang"]) {
      const v = q.get(name);
      if (v !== null) args.push("--" + name, v.slice(0, 100));
    }
    return args;
  }

  let running = false;

  // How long each frame's work took (game step, recording and painting), for the benchmark.
  const frameTimes = [];
  function frameTime(ms) {
    frameTimes.push(ms);
    if (frameTimes.length > 1200) frameTimes.splice(0, frameTimes.length - 1200);
  }

  let firstFrame = null;
  // ?renderer=gl|2d picks the painter (for the benchmark and the tests); by default paint.js does.
  const screen = FacePuzzlePaint.screen(canvas, W.art.region, new URLSearchParams(location.search).get("renderer"));
  const api = W.automation({
    running: () => running,
    firstFrameMs: () => (firstFrame === null ? null : firstFrame - W.load.started),
    frameTimes: () => frameTimes.slice(),
    missingPictures: W.art.missing,
    waitingPictures: W.art.waiting,
    screen,
  });
  window.facepuzzle = api;

  let finishEachFrame = false;  // the benchmark waits for each frame's drawing to be done
  // Paints one recorded frame (the commands are listed in src/engine/DrawOps.def).
  function draw(ops, stringsPtr, stringCount) {
    const strings = new Array(stringCount);
    for (let i = 0; i < stringCount; ++i) strings[i] = Module.UTF8ToString(Module.HEAPU32[(stringsPtr >> 2) + i]);
    screen.paint(ops, strings);
    if (finishEachFrame) screen.finish();
    if (firstFrame === null) {
      firstFrame = performance.now();
      performance.mark("facepuzzle-first-frame");
      W.load.done();
      Promise.all([W.art.rest(), W.sound.make(() => running)]).then(W.keepOffline);
      api._firstFrame();
    }
  }

  // The canvas matches its box in device pixels.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(stage.clientWidth * dpr)), h = Math.max(1, Math.round(stage.clientHeight * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
  }

  const input = W.input(canvas, () => running, () => W.sound.unlock(), (h) => W.sound.hidden(h));

  // What the game's code calls (src/engine/web/*.cpp).
  window.FacePuzzleHost = {
    secondTab: false,
    artReady: false,
    pixelWidth() { fit(); return canvas.width; },
    pixelHeight() { fit(); return canvas.height; },
    draw,
    frameTime,
    screen,  // the painter: screen.kind(), screen.afterPaint(fn)
    region: W.art.region,  // where a picture is in the atlas pages, for painters made by the tests
    finishEachFrame(on) { finishEachFrame = !!on; },
    sound: W.sound,
    failed(why) {
      running = false;
      W.load.cannotStart(why);
    },
    // The game speaks this language from now on (at its start, and when chosen in the settings).
    language(code) {
      W.lang.use(code);
      W.art.face(W.lang.face).then(() => { faceIn = true; ready(); });
    },
    openUrl(url) {
      if (!/^https:\/\/[^\/:@\s]/.test(url)) return false;
      // With noopener the browser hands no window back, so there is nothing more to check.
      window.open(url, "_blank", "noopener,noreferrer");
      return true;
    },
  };

  // The game is built once it knows whether it owns the saves; it runs its first frame once the
  // first screen's pictures and the text face are in.
  // The game may still be loading when the other tab closes: it takes over once it runs. A tab
  // without the saves says so with the game's own notice (in the player's language, clear of
  // the HUD), which follows secondTab.
  function lostSaves() {
    FacePuzzleHost.secondTab = api.secondTab = true;
    if (running) Module._fp_lose_saves();
  }
  const owner = W.saves.claim(() => api.ready.then(() => {
    FacePuzzleHost.secondTab = api.secondTab = false;
    Module._fp_take_saves();
  }), lostSaves);
  // The first frame also waits for the face of the language the game speaks (it says which
  // before its first frame); a face that cannot load leaves the labels to the browser's fonts.
  let picturesIn = false, faceIn = false;
  const ready = () => { FacePuzzleHost.artReady = picturesIn && faceIn; };
  W.art.first().then(() => { picturesIn = true; ready(); }, W.load.failed);
  window.Module = {
    arguments: argumentsFromQuery(),
    canvas,
    preRun: [() => {
      performance.mark("facepuzzle-prerun");
      // The browser's languages, as the desktop's LANGUAGE: the game speaks the first it knows
      // unless the address or the settings chose one.
      if (Module.ENV && navigator.languages) Module.ENV.LANGUAGE = navigator.languages.join(":");
      Module.addRunDependency("facepuzzle-content");
      W.load.content.then((bytes) => {
        FacePuzzleHost.content = new Uint8Array(bytes);
        Module.removeRunDependency("facepuzzle-content");
      }, W.load.failed);
      Module.addRunDependency("facepuzzle-saves");
      owner.then((mine) => {
        FacePuzzleHost.secondTab = api.secondTab = !mine;
        Module.removeRunDependency("facepuzzle-saves");
      });
    }],
    onRuntimeInitialized() {
      performance.mark("facepuzzle-runtime-ready");
      running = true;
      input.visibility();
      // The keyboard plays the game from the start, as a window's would.
      if (!document.activeElement || document.activeElement === document.body) canvas.focus({ preventScroll: true });
    },
    instantiateWasm(imports, receive) {
      W.load.code.then((m) => WebAssembly.instantiate(m, imports).then((instance) => receive(instance, m))).catch(W.load.failed);
      return {};
    },
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onAbort: (what) => { running = false; say(W.lang.say("stopped", what)); },
  };
  W.load.script("facepuzzle.js").catch(W.load.failed);
})();
