// Which painter shows the game's frames: WebGL (web/paintgl.js) where the device draws it on its
// graphics chip, Canvas 2D (web/paint2d.js) otherwise. A lost WebGL context is painted over by
// Canvas 2D on a canvas of its own until the context comes back, so the player never sees a
// blank screen; after a few losses the page stays with Canvas 2D.
"use strict";
(function () {
  const P = (window.FacePuzzlePaint = window.FacePuzzlePaint || {});
  const MAX_LOSSES = 3;

  // canvas: the page's canvas (it takes the input and sets the size); region(key) as the
  // painters take it; choice: "gl" (WebGL even when the browser draws it in software), "2d",
  // or anything else for the default.
  P.screen = function (canvas, region, choice) {
    let gl = null, two = null, cover = null, losses = 0, wasLost = false;
    const waiting = [];
    if (choice !== "2d") gl = P.makeGL(canvas, region, { refuseSoftware: choice !== "gl" });
    // A canvas that refused WebGL still takes a 2D context; one that has WebGL does not.
    if (!gl) two = P.make2d(canvas, region);

    // Canvas 2D over the WebGL canvas while that is lost.
    function coverCanvas() {
      if (!cover) {
        cover = document.createElement("canvas");
        cover.className = "paint-cover";
        cover.style.cssText = "position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none";
        canvas.insertAdjacentElement("afterend", cover);
        two = P.make2d(cover, region);
      }
      if (cover.width !== canvas.width) cover.width = canvas.width;
      if (cover.height !== canvas.height) cover.height = canvas.height;
      cover.style.display = "";
      return two;
    }

    let active = gl || two;
    function paint(ops, strings) {
      if (gl) {
        const lost = gl.lost();
        if (lost && !wasLost && ++losses >= MAX_LOSSES) console.warn("facepuzzle: the WebGL context was lost " + losses + " times; drawing with Canvas 2D from now on");
        wasLost = lost;
        if (!lost && losses < MAX_LOSSES && gl.paint(ops, strings)) {
          if (cover) cover.style.display = "none";
          active = gl;
        } else {
          active = coverCanvas();
          active.paint(ops, strings);
        }
      } else {
        two.paint(ops, strings);
      }
      if (waiting.length) for (const fn of waiting.splice(0)) fn(active, ops, strings);
    }

    return {
      paint,
      // The painter of the last frame: "gl" or "2d".
      kind: () => active.kind,
      // fn(painter, ops, strings) runs right after the next frame is painted, while what it
      // painted can still be read (painter.pixels(x, y, w, h)).
      afterPaint(fn) { waiting.push(fn); },
      // Waits for the last frame's drawing to be done (the benchmark's measure of a whole frame).
      finish() { active.finish(); },
      gl: () => gl,
    };
  };
})();
