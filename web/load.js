// Loading: the files the game needs before its first frame, started as soon as the page runs,
// and the loading line's messages.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});
  const loading = document.getElementById("loading");

  // A file of the site as bytes; fails with a message that names it.
  function bytes(name) {
    return fetch(name, { credentials: "same-origin" }).then((r) => {
      if (!r.ok) throw new Error("cannot load " + name);
      return r.arrayBuffer();
    });
  }

  W.load = {
    started: performance.now(),
    // The game's code compiles while the rest of the page loads, instead of after its loader.
    code: WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetch("facepuzzle.wasm", { credentials: "same-origin" }))
      : bytes("facepuzzle.wasm").then((b) => WebAssembly.compile(b)),
    // The level content, checked and packed when the site was built.
    content: bytes("content.pack"),
    bytes,
    // Something the game needs did not arrive: the loading line says what.
    failed(e) { loading.textContent = "The game could not load: " + e.message; },
    // The game cannot start: the loading line says why instead of waiting on.
    cannotStart(why) { loading.textContent = "The game could not start: " + why; },
    // The first frame is on screen.
    done() { loading.remove(); },
  };
})();
