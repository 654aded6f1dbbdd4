// Which painter shows the game's frames. Canvas 2D (web/paint2d.js) paints on the page's canvas;
// WebGL (web/paintgl.js) on a canvas laid over it, which lets no input through. By default the
// first frames are Canvas 2D's (a WebGL context takes a while to make), then WebGL takes over if
// a graphics chip draws it; where WebGL would be drawn in software, Canvas 2D stays. A lost WebGL
// context is hidden and Canvas 2D paints until the context comes back, so the player never sees
// a blank screen; after a few losses Canvas 2D stays for good.
"use strict";
(function () {
  const P = (window.FacePuzzlePaint = window.FacePuzzlePaint || {});
  const MAX_LOSSES = 3;

  // canvas: the page's canvas (it takes the input and sets the size); region(key) as the
  // painters take it; choice: "gl" (WebGL from the first frame, even in software), "2d" (Canvas
  // 2D only), or anything else for the default.
  // Which chip draws WebGL, asked in a worker so the page goes on meanwhile (making a context
  // takes a while, longest where it is software and no use to us): its name, or undefined if the
  // worker could not tell (then the page finds out itself).
  const CHIP = "onmessage = () => { let name = null; try { const c = new OffscreenCanvas(1, 1);" +
    " const gl = c.getContext('webgl2') || c.getContext('webgl'); if (gl) {" +
    " const info = gl.getExtension('WEBGL_debug_renderer_info');" +
    " name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));" +
    " const lose = gl.getExtension('WEBGL_lose_context'); if (lose) lose.loseContext(); } } catch (e) { name = null; }" +
    " postMessage(name); };";
  function askChip(done) {
    let url = null, worker = null, told = false;
    const tell = (chip) => {
      if (told) return;
      told = true;
      if (worker) worker.terminate();
      if (url) URL.revokeObjectURL(url);
      done(typeof chip === "string" ? chip : undefined);
    };
    try {
      url = URL.createObjectURL(new Blob([CHIP], { type: "text/javascript" }));
      worker = new Worker(url);
      worker.onmessage = (e) => tell(e.data);
      worker.onerror = () => tell(undefined);
      worker.postMessage(0);
      setTimeout(() => tell(undefined), 10000);
    } catch (e) {
      tell(undefined);
    }
  }

  P.screen = function (canvas, region, choice) {
    let two = null, gl = null, glCanvas = null, glShown = false, active = null, losses = 0, wasLost = false;
    let tried = choice === "gl" || choice === "2d", decided = tried;
    const waiting = [];

    function startGL(evenInSoftware) {
      glCanvas = document.createElement("canvas");
      glCanvas.className = "paint-gl";
      glCanvas.style.cssText = "position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;display:none";
      glCanvas.width = canvas.width;
      glCanvas.height = canvas.height;
      canvas.insertAdjacentElement("afterend", glCanvas);
      try {
        gl = P.makeGL(glCanvas, region);
      } catch (e) {
        console.warn("facepuzzle: WebGL did not start (" + e.message + "); drawing with Canvas 2D");
        gl = null;
      }
      if (gl && gl.software && !evenInSoftware) {
        gl.release();
        gl = null;
      }
      if (!gl) {
        glCanvas.remove();
        glCanvas = null;
      }
    }
    if (choice === "gl") startGL(true);

    function paint(ops, strings) {
      let painted = false;
      if (gl) {
        const lost = gl.lost();
        if (lost && !wasLost && ++losses >= MAX_LOSSES) console.warn("facepuzzle: the WebGL context was lost " + losses + " times; drawing with Canvas 2D from now on");
        wasLost = lost;
        if (!lost && losses < MAX_LOSSES) {
          if (glCanvas.width !== canvas.width) glCanvas.width = canvas.width;
          if (glCanvas.height !== canvas.height) glCanvas.height = canvas.height;
          painted = gl.paint(ops, strings);
        }
        if (painted !== glShown) glCanvas.style.display = (glShown = painted) ? "" : "none";
        if (painted) active = gl;
      }
      if (!painted) {
        if (!two) two = P.make2d(canvas, region);
        two.paint(ops, strings);
        active = two;
      }
      if (waiting.length) for (const fn of waiting.splice(0)) fn(active, ops, strings);
      if (!tried) {
        tried = true;
        askChip((chip) => {
          if (chip === undefined || !P.software(chip)) startGL(false);
          decided = true;
        });
      }
    }

    return {
      paint,
      // The painter of the last frame: "gl" or "2d".
      kind: () => (active ? active.kind : null),
      // fn(painter, ops, strings) runs right after the next frame is painted, while what it
      // painted can still be read (painter.pixels(x, y, w, h)).
      afterPaint(fn) { waiting.push(fn); },
      // Waits for the last frame's drawing to be done (the benchmark's measure of a whole frame).
      finish() { if (active) active.finish(); },
      // Whether the painter is picked for good (the default picks after the first frame).
      decided: () => decided,
      // The WebGL painter, if there is one (for the tests).
      gl: () => gl,
    };
  };
})();
