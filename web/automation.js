// window.facepuzzle, the automation interface of the page (the browser console, the tests and
// the benchmark): dump() gives the state as JSON, script(text) plays a script.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});

  // game: running(), firstFrameMs(), frameTimes(), missingPictures(), waitingPictures() and the
  // painter (screen).
  W.automation = function (game) {
    let readyResolve;
    const ready = new Promise((resolve) => { readyResolve = resolve; });
    return {
      ready,  // resolves once the first frame is on screen
      dump() { return JSON.parse(Module.UTF8ToString(Module._fp_dump())); },
      // Plays a script in the format of --script, its times counted from now; "" or the error.
      // The text goes through the heap with its length: a string argument would be copied onto
      // the game's small stack (a long script overran it), and a zero byte would cut it short.
      script(text) {
        const s = String(text), n = Module.lengthBytesUTF8(s), p = Module._malloc(n + 1);
        if (!p) return "script: too large to take in";
        try {
          Module.stringToUTF8(s, p, n + 1);
          return Module.UTF8ToString(Module._fp_script(p, n));
        } finally {
          Module._free(p);
        }
      },
      frames() { return game.running() ? Module._fp_frames() : 0; },
      firstFrameMs: game.firstFrameMs,
      frameTimes: game.frameTimes,
      // The pictures the game asked for that the atlas does not hold (none in a sound build).
      missingPictures: game.missingPictures,
      // The pictures the game asked for whose atlas page has not come yet (drawn as nothing).
      waitingPictures: game.waitingPictures,
      // The painter of the last frame: "gl" (WebGL) or "2d" (Canvas 2D).
      renderer() { return game.screen.kind(); },
      // RGBA bytes of a box of the next frame painted (canvas pixels, rows from the top).
      pixels(x, y, w, h) {
        return new Promise((resolve) => game.screen.afterPaint((p) => resolve(p.pixels(Math.round(x), Math.round(y), Math.round(w), Math.round(h)))));
      },
      // The labels of the last frame painted, each with its face, direction, box, the size of
      // its text as drawn and the share of its size it was drawn at (below 1: shrunk to fit).
      labels() { return FacePuzzlePaint.drawnLabels(); },
      secondTab: false,
      _firstFrame() { readyResolve(); },
    };
  };
})();
