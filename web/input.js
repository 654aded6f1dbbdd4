// The page's events for the game: pointer (touch, mouse and pen) and keys, and whether the page
// is shown. Nothing reaches the game before it runs.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});

  // running(): whether the game takes events; unlock(): the player's touch or key, which lets
  // the page's audio start; hidden(h): the page was hidden or shown.
  W.input = function (canvas, running, unlock, hidden) {
    // Positions in canvas pixels, origin top left.
    const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
    function onPointer(e) {
      if (!running()) return;
      e.preventDefault();
      const rect = canvas.getBoundingClientRect();
      const x = ((e.clientX - rect.left) * canvas.width) / Math.max(1, rect.width);
      const y = ((e.clientY - rect.top) * canvas.height) / Math.max(1, rect.height);
      const phase = phases[e.type];
      if (phase === 0) {
        unlock();
        if (document.activeElement !== canvas) canvas.focus({ preventScroll: true });
      }
      if (phase === 0 && canvas.setPointerCapture) { try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone */ } }
      Module._fp_pointer(e.pointerId, e.pointerType === "touch" ? 1 : 0, phase, x, y);
    }
    for (const t of Object.keys(phases)) canvas.addEventListener(t, onPointer, { passive: false });
    // A mouse that leaves the canvas points at nothing; a finger never hovers.
    canvas.addEventListener("pointerleave", (e) => {
      if (running() && e.pointerType !== "touch") Module._fp_pointer(e.pointerId, 0, 4, 0, 0);
    });
    // No scrolling, zooming, pull-to-refresh, long-press menu or selection on the game.
    const stop = (e) => e.preventDefault();
    for (const t of ["touchstart", "touchmove", "touchend", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart", "dragstart"])
      document.addEventListener(t, stop, { passive: false });
    document.addEventListener("wheel", (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

    // Keys by the names the desktop uses (lower case). The game has the keyboard unless one of the
    // page's own controls has the focus (the loading screen's retry button): that one keeps its
    // Tab, Enter and Space.
    const keyNames = { " ": "space", Escape: "escape", Enter: "return", Backspace: "backspace", Tab: "tab",
                       ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down", GoBack: "escape" };
    addEventListener("keydown", (e) => {
      if (!running() || e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
      let name = keyNames[e.key] || (e.key.length === 1 ? e.key.toLowerCase() : /^F[0-9]{1,2}$/.test(e.key) ? e.key.toLowerCase() : null);
      if (!name) return;
      const other = document.activeElement;
      if (other && other !== canvas && other !== document.body && other.matches("button, a, input, select, textarea")) return;
      if (name === "tab" && e.shiftKey) name = "shift_tab";
      if (other !== canvas) canvas.focus({ preventScroll: true });
      unlock();
      if (name === "space" || name === "tab" || name === "shift_tab" || name.length > 1 && name[0] !== "f") e.preventDefault();
      Module.ccall("fp_key", null, ["string"], [name]);
    });

    // A hidden page runs no frames; the game hears that it is paused.
    function visibility() {
      hidden(document.hidden);
      if (running()) Module._fp_visibility(document.hidden ? 1 : 0);
    }
    document.addEventListener("visibilitychange", visibility);
    addEventListener("pagehide", () => { if (running()) Module._fp_visibility(1); });
    addEventListener("pageshow", () => visibility());
    return { visibility };
  };
})();
