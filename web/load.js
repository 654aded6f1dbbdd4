// Loading: the files the game needs before its first frame, started as soon as the page runs,
// counted byte by byte into the loading bar, and the loading screen's messages. The sizes are
// written in by tools/web.sh, and the size of the language's first-screen face by
// tools/web_lang.py; a
// file not among them (one added later) is counted once it arrives. The messages are in the
// language the page speaks (W.lang, index.html).
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});
  const screen = document.getElementById("loading");
  const bar = document.getElementById("bar");
  const fill = document.getElementById("fill");
  const line = document.getElementById("say");

  const sizes = /*@SIZES@*/{};  // file -> its size as the page reads it (uncompressed)
  if (W.lang) {
    const [file, size] = W.lang.table.faces[W.lang.face].first;
    sizes[file] = size;
  }
  let total = Object.values(sizes).reduce((a, b) => a + b, 0), got = 0, shown = -1, stopped = false;
  function moved(n) {
    got += n;
    const share = total > 0 ? Math.min(1, got / total) : 0;
    const pct = Math.floor(share * 100);
    if (pct === shown || stopped) return;
    shown = pct;
    fill.style.width = (share * 100).toFixed(1) + "%";
    bar.setAttribute("aria-valuenow", String(pct));
  }
  function expect(name) {
    if (!(name in sizes)) sizes[name] = 0;
  }

  // A file of the site as a response whose body counts into the bar as it arrives; fails with a
  // message that names the file.
  async function counted(name) {
    expect(name);
    let r;
    try {
      r = await fetch(name, { credentials: "same-origin" });
    } catch (e) {
      throw new Error("cannot load " + name + " (no connection to the server)");
    }
    if (!r.ok) throw new Error("cannot load " + name + " (HTTP " + r.status + ")");
    if (!r.body || !window.ReadableStream) {
      const b = await r.arrayBuffer();
      moved(sizes[name] || b.byteLength);
      return new Response(b, { headers: r.headers });
    }
    const reader = r.body.getReader();
    let seen = 0;
    const body = new ReadableStream({
      async pull(c) {
        let part;
        try {
          part = await reader.read();
        } catch (e) {
          c.error(new Error("cannot load " + name + " (the connection broke off)"));
          return;
        }
        if (part.done) {
          if (!sizes[name]) { total += seen; moved(seen); }  // a file the list does not know
          c.close();
          return;
        }
        seen += part.value.byteLength;
        if (sizes[name]) moved(part.value.byteLength);
        c.enqueue(part.value);
      },
    });
    return new Response(body, { headers: r.headers });
  }
  const bytes = (name) => counted(name).then((r) => r.arrayBuffer());

  // A picture, counted like the rest.
  function image(name) {
    return counted(name).then((r) => r.blob()).then((blob) => new Promise((resolve, reject) => {
      const img = new Image(), url = URL.createObjectURL(blob);
      img.onload = () => { URL.revokeObjectURL(url); resolve(img); };
      img.onerror = () => { URL.revokeObjectURL(url); reject(new Error("cannot show " + name)); };
      img.src = url;
    }));
  }

  // A text face for the page, from a file of the site; resolves once it can be drawn with.
  function face(family, name, descriptors) {
    if (!window.FontFace || !document.fonts) return bytes(name).then(() => undefined);
    return bytes(name).then((b) => new FontFace(family, b, descriptors).load()).then((f) => { document.fonts.add(f); });
  }

  // The game's loader, a script of its own; counted when it has run.
  function script(name) {
    expect(name);
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = name;
      s.onload = () => { moved(sizes[name]); resolve(); };
      s.onerror = () => reject(new Error("cannot load " + name));
      document.body.appendChild(s);
    });
  }

  function say(text, failed) {
    line.textContent = text;
    if (failed) {
      stopped = true;
      screen.classList.add("failed");
    }
  }

  const code = counted("facepuzzle.wasm");
  W.load = {
    started: performance.now(),
    // The game's code compiles while it arrives and while the rest of the page loads.
    code: WebAssembly.compileStreaming
      ? code.then((r) => WebAssembly.compileStreaming(r))
      : code.then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)),
    // The level content, checked and packed when the site was built.
    content: bytes("content.pack"),
    counted,
    bytes,
    image,
    face,
    script,
    // Something the game needs did not arrive: the loading screen says what, and offers to try
    // again.
    failed(e) {
      say(W.lang.say("load_failed", e.message), true);
    },
    // The game cannot start: the loading screen says why instead of waiting on.
    cannotStart(why) { say(W.lang.say("start_failed", why), true); },
    // The first frame is on screen.
    done() { screen.remove(); },
  };
})();
