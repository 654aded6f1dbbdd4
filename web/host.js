// The page's side of the browser backend (src/engine/web/WebBackend.cpp): hands the frames the
// game records to the painter (web/paint.js picks WebGL or Canvas 2D), forwards pointer, key and
// visibility events, keeps one tab the owner of the saves, loads the pictures and the text face,
// and offers window.facepuzzle for automation: dump() gives the state as JSON, script(text) plays
// a script.
"use strict";
(function () {
  const canvas = document.getElementById("game");
  const stage = document.getElementById("stage");
  const notice = document.getElementById("notice");
  const loading = document.getElementById("loading");
  const started = performance.now();
  // The game's code compiles while the rest of the page loads, instead of after its loader.
  const compiled = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("facepuzzle.wasm", { credentials: "same-origin" }))
    : fetch("facepuzzle.wasm", { credentials: "same-origin" }).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
  // The level content, checked and packed when the site was built.
  const contentPack = fetch("content.pack", { credentials: "same-origin" }).then((r) => {
    if (!r.ok) throw new Error("cannot load content.pack");
    return r.arrayBuffer();
  });

  function say(text) {
    notice.textContent = text;
    notice.classList.add("shown");
  }

  // ?seed=N&ads=MODE become the game's command line; nothing else of the address reaches it.
  // The game checks the values and leaves out, with a console line, those it cannot use.
  function argumentsFromQuery() {
    const q = new URLSearchParams(location.search);
    const args = [];
    for (const name of ["seed", "ads"]) {
      const v = q.get(name);
      if (v !== null) args.push("--" + name, v.slice(0, 100));
    }
    return args;
  }

  // One tab owns the saves. The first tab holds a lock for as long as it is open; a second tab
  // plays without saving and says so, and waits in line for the lock: once the first tab has
  // closed, it owns the saves, the game starts again from what was stored, and the notice goes.
  // Without the lock interface (an insecure origin) a heartbeat in storage stands in for it.
  function claimSaves(takeOver) {
    if (navigator.locks && navigator.locks.request) {
      const hold = () => new Promise(() => {});  // held until the tab closes
      return new Promise((resolve) => {
        navigator.locks.request("facepuzzle-saves", { ifAvailable: true }, (lock) => {
          resolve(lock !== null);
          if (lock) return hold();
          navigator.locks.request("facepuzzle-saves", () => { takeOver(); return hold(); }).catch(() => {});
          return undefined;
        }).catch(() => resolve(true));
      });
    }
    const key = "facepuzzle.owner", me = Math.random().toString(36).slice(2);
    const beat = () => localStorage.setItem(key, JSON.stringify({ id: me, at: Date.now() }));
    // A record that is not a heartbeat (damaged, or written by something else) is no owner:
    // this tab takes over and writes its own, so a later tab still sees an owner.
    const ownerAway = () => {
      let other = null;
      try { other = JSON.parse(localStorage.getItem(key) || "null"); } catch (e) { other = null; }
      if (!other || typeof other !== "object" || typeof other.id !== "string" || typeof other.at !== "number") return true;
      return other.id === me || !(Math.abs(Date.now() - other.at) < 5000);
    };
    const waitInLine = () => {
      const wait = setInterval(() => {
        try {
          if (!ownerAway()) return;
          clearInterval(wait);
          own();
          takeOver();
        } catch (e) { /* storage switched off meanwhile */ }
      }, 1000);
    };
    let owning = false;
    // A tab whose timers stood still (frozen in the background) may find that another tab took
    // the saves meanwhile: it stops saving and waits in line, rather than taking them back.
    const stillOwner = () => {
      if (!owning) return;
      try {
        if (ownerAway()) { beat(); return; }
      } catch (e) { return; /* storage switched off: nothing to protect */ }
      owning = false;
      lostSaves();
      waitInLine();
    };
    const own = () => {
      owning = true;
      beat();
      const timer = setInterval(() => { if (owning) stillOwner(); else clearInterval(timer); }, 2000);
    };
    addEventListener("pagehide", () => { if (owning) localStorage.removeItem(key); });
    document.addEventListener("resume", stillOwner);
    document.addEventListener("visibilitychange", () => { if (!document.hidden) stillOwner(); });
    try {
      if (ownerAway()) { own(); return Promise.resolve(true); }
      waitInLine();
    } catch (e) { return Promise.resolve(true); /* storage switched off: nothing to protect */ }
    return Promise.resolve(false);
  }

  // Pictures: atlas pages of emoji and shapes baked at build time; the first screen's first.
  const art = { index: null, pages: [], missing: new Set() };  // pages: the atlas images
  function loadImage(src) {
    return new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = () => reject(new Error("cannot load " + src));
      img.src = src;
    });
  }
  async function loadFirstArt() {
    const r = await fetch("atlas.json");
    art.index = await r.json();
    const first = art.index.pages.map((p, i) => (p.first ? i : -1)).filter((i) => i >= 0);
    await Promise.all(first.map(async (i) => { art.pages[i] = await loadImage(art.index.pages[i].file); }));
  }
  function loadRestOfArt() {
    art.index.pages.forEach((p, i) => {
      if (!art.pages[i]) loadImage(p.file).then((img) => { art.pages[i] = img; }, (e) => console.warn("facepuzzle: " + e.message));
    });
  }
  async function loadFace() {
    if (!document.fonts || !document.fonts.load) return;
    try { await document.fonts.load('bold 40px "GameText"'); } catch (e) { /* falls back to sans-serif */ }
  }

  // The region of a picture: [image, x, y, w, h], or null while its page is loading.
  function region(key) {
    const r = art.index && art.index.pictures[key];
    if (!r) {
      if (!art.missing.has(key)) { art.missing.add(key); console.warn("facepuzzle: no picture baked for " + key); }
      return null;
    }
    const img = art.pages[r[0]];
    return img ? [img, r[1], r[2], r[3], r[4]] : null;
  }
  // Web Audio. Browsers let a page start its audio only from the player's touch, so the clips
  // wait as samples until then; effects asked for before it are not saved up to burst out at
  // once, the music starts with the touch.
  const sound = {
    ctx: null,
    clips: new Map(),    // name -> { data (16-bit samples), rate, buffer }
    music: null,         // the playing loop's source
    musicName: null,     // the loop the game wants
    started: 0,          // sources started, for the tests
    // The samples are copied out of the game's memory as they are; each becomes an audio buffer
    // when it is first played.
    load(name, samples, rate) {
      if (samples.length === 0) return;
      this.clips.set(name, { data: samples.slice(), rate, buffer: null });
    },
    buffer(name) {
      const c = this.clips.get(name);
      if (!c || !this.ctx) return null;
      if (!c.buffer) {
        c.buffer = this.ctx.createBuffer(1, c.data.length, c.rate);
        const out = c.buffer.getChannelData(0);
        for (let i = 0; i < c.data.length; ++i) out[i] = c.data[i] / 32768;
        c.data = null;
      }
      return c.buffer;
    },
    start(name, loop) {
      const b = this.buffer(name);
      if (!b) return null;
      const src = this.ctx.createBufferSource();
      src.buffer = b;
      src.loop = loop;
      src.connect(this.ctx.destination);
      src.start();
      ++this.started;
      return src;
    },
    play(name, loop) {
      if (loop) {
        this.stopMusic();
        this.musicName = name;
        if (this.ctx && this.ctx.state === "running") this.music = this.start(name, true);
      } else if (this.ctx && this.ctx.state === "running") {
        this.start(name, false);
      }
    },
    stopMusic() {
      if (this.music) { try { this.music.stop(); } catch (e) { /* already stopped */ } }
      this.music = null;
      this.musicName = null;
    },
    unlock() {
      if (document.hidden) return;
      if (!this.ctx) {
        const Audio = window.AudioContext || window.webkitAudioContext;
        if (!Audio) return;
        this.ctx = new Audio();
      }
      const go = () => { if (this.musicName && !this.music) this.music = this.start(this.musicName, true); };
      if (this.ctx.state === "running") go();
      else this.ctx.resume().then(go, () => {});
    },
    hidden(h) { if (this.ctx) (h ? this.ctx.suspend() : this.ctx.resume()).catch(() => {}); },
  };

  // How long each frame's work took (game step, recording and painting), for the benchmark.
  const frameTimes = [];
  function frameTime(ms) {
    frameTimes.push(ms);
    if (frameTimes.length > 1200) frameTimes.splice(0, frameTimes.length - 1200);
  }

  let firstFrame = null;
  // ?renderer=gl|2d picks the painter (for the benchmark and the tests); by default paint.js does.
  const screen = FacePuzzlePaint.screen(canvas, region, new URLSearchParams(location.search).get("renderer"));
  let finishEachFrame = false;  // the benchmark waits for each frame's drawing to be done
  // Paints one recorded frame (the layout is in src/engine/web/FrameRecord.h).
  function draw(ops, stringsPtr, stringCount) {
    const strings = new Array(stringCount);
    for (let i = 0; i < stringCount; ++i) strings[i] = Module.UTF8ToString(Module.HEAPU32[(stringsPtr >> 2) + i]);
    screen.paint(ops, strings);
    if (finishEachFrame) screen.finish();
    if (firstFrame === null) {
      firstFrame = performance.now();
      performance.mark("facepuzzle-first-frame");
      loading.remove();
      loadRestOfArt();
      loadSounds();
      keepOffline();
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

  // Pointer events: touch, mouse and pen. Positions in canvas pixels, origin top left.
  const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  function onPointer(e) {
    if (!running) return;
    e.preventDefault();
    const rect = canvas.getBoundingClientRect();
    const x = ((e.clientX - rect.left) * canvas.width) / Math.max(1, rect.width);
    const y = ((e.clientY - rect.top) * canvas.height) / Math.max(1, rect.height);
    const phase = phases[e.type];
    if (phase === 0) sound.unlock();
    if (phase === 0 && canvas.setPointerCapture) { try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone */ } }
    Module._fp_pointer(e.pointerId, e.pointerType === "touch" ? 1 : 0, phase, x, y);
  }
  for (const t of Object.keys(phases)) canvas.addEventListener(t, onPointer, { passive: false });
  // No scrolling, zooming, pull-to-refresh, long-press menu or selection on the game.
  const stop = (e) => e.preventDefault();
  for (const t of ["touchstart", "touchmove", "touchend", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart", "dragstart"])
    document.addEventListener(t, stop, { passive: false });
  document.addEventListener("wheel", (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // Keys by the names the desktop uses (lower case).
  const keyNames = { " ": "space", Escape: "escape", Enter: "return", Backspace: "backspace", Tab: "tab",
                     ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down", GoBack: "escape" };
  addEventListener("keydown", (e) => {
    if (!running || e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
    const name = keyNames[e.key] || (e.key.length === 1 ? e.key.toLowerCase() : /^F[0-9]{1,2}$/.test(e.key) ? e.key.toLowerCase() : null);
    if (!name) return;
    sound.unlock();
    if (name === "space" || name === "tab" || name.length > 1 && name[0] !== "f") e.preventDefault();
    Module.ccall("fp_key", null, ["string"], [name]);
  });

  // A hidden page runs no frames; the game hears that it is paused.
  function visibility() {
    sound.hidden(document.hidden);
    if (running) Module._fp_visibility(document.hidden ? 1 : 0);
  }
  document.addEventListener("visibilitychange", visibility);
  addEventListener("pagehide", () => { if (running) Module._fp_visibility(1); });
  addEventListener("pageshow", () => visibility());

  let running = false;
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });
  const api = {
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
    frames() { return running ? Module._fp_frames() : 0; },
    firstFrameMs() { return firstFrame === null ? null : firstFrame - started; },
    frameTimes() { return frameTimes.slice(); },
    // The painter of the last frame: "gl" (WebGL) or "2d" (Canvas 2D).
    renderer() { return screen.kind(); },
    // RGBA bytes of a box of the next frame painted (canvas pixels, rows from the top).
    pixels(x, y, w, h) {
      return new Promise((resolve) => screen.afterPaint((p) => resolve(p.pixels(Math.round(x), Math.round(y), Math.round(w), Math.round(h)))));
    },
    secondTab: false,
    _firstFrame() { readyResolve(); },
  };
  window.facepuzzle = api;

  window.FacePuzzleHost = {
    secondTab: false,
    artReady: false,
    pixelWidth() { fit(); return canvas.width; },
    pixelHeight() { fit(); return canvas.height; },
    draw,
    frameTime,
    screen,  // the painter: screen.kind(), screen.afterPaint(fn)
    region,  // where a picture is in the atlas pages, for painters made by the tests
    finishEachFrame(on) { finishEachFrame = !!on; },
    sound,
    // The game cannot start: the loading line says why instead of waiting on.
    failed(why) {
      running = false;
      loading.textContent = "The game could not start: " + why;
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
  // The game may still be loading when the other tab closes: it takes over once it runs.
  const secondTabNotice = "The game is open in another tab: progress made here is not saved.";
  function lostSaves() {
    FacePuzzleHost.secondTab = api.secondTab = true;
    say(secondTabNotice);
    if (running) Module._fp_lose_saves();
  }
  const owner = claimSaves(() => ready.then(() => {
    FacePuzzleHost.secondTab = api.secondTab = false;
    notice.classList.remove("shown");
    Module._fp_take_saves();
  }));
  const art0 = Promise.all([loadFirstArt(), loadFace()]);
  art0.then(() => { FacePuzzleHost.artReady = true; }, (e) => { loading.textContent = "The game could not load: " + e.message; });
  window.Module = {
    arguments: argumentsFromQuery(),
    canvas,
    preRun: [() => {
      performance.mark("facepuzzle-prerun");
      Module.addRunDependency("facepuzzle-content");
      contentPack.then((bytes) => {
        Module.FS_createDataFile("/", "content.pack", new Uint8Array(bytes), true, false, false);
        Module.removeRunDependency("facepuzzle-content");
      }, (e) => { loading.textContent = "The game could not load: " + e.message; });
      Module.addRunDependency("facepuzzle-saves");
      owner.then((mine) => {
        FacePuzzleHost.secondTab = api.secondTab = !mine;
        if (!mine) say(secondTabNotice);
        Module.removeRunDependency("facepuzzle-saves");
      });
    }],
    onRuntimeInitialized() {
      performance.mark("facepuzzle-runtime-ready");
      running = true;
      visibility();
    },
    instantiateWasm(imports, receive) {
      compiled.then((m) => WebAssembly.instantiate(m, imports).then((instance) => receive(instance, m)))
        .catch((e) => { loading.textContent = "The game could not load: " + e.message; });
      return {};
    },
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onAbort: (what) => { running = false; say("The game stopped: " + what + ". Reload the page to play again."); },
  };
  const script = document.createElement("script");
  script.src = "facepuzzle.js";
  document.body.appendChild(script);

  // The game's sounds, made when the site was built, come after the first frame; without them
  // the game plays on silent.
  function loadSounds() {
    fetch("sounds.pack", { credentials: "same-origin" }).then((r) => {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.arrayBuffer();
    }).then((bytes) => {
      if (!running) return;
      const n = bytes.byteLength, p = Module._malloc(Math.max(1, n));
      if (!p) throw new Error("no memory for them");
      Module.HEAPU8.set(new Uint8Array(bytes), p);
      const error = Module.UTF8ToString(Module._fp_sounds(p, n));
      Module._free(p);
      if (error) throw new Error(error);
    }).catch((e) => console.warn("facepuzzle: the sounds could not be loaded (" + e.message + "); playing without sound"));
  }

  // Offline after the first visit: the service worker keeps every file of this build. Once the
  // first frame is shown, the page asks the server which build it has (version.json, never kept
  // offline); a build other than the one running gets its own worker, which fetches it for the
  // next start. With no network the running build simply goes on.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    fetch("version.json", { cache: "no-store" }).then((r) => r.json()).then(({ version }) => {
      const running = navigator.serviceWorker.controller && new URL(navigator.serviceWorker.controller.scriptURL).searchParams.get("v");
      if (version && version !== running) return navigator.serviceWorker.register("sw.js?v=" + encodeURIComponent(version));
    }).catch(() => { /* no network: the build kept offline goes on */ });
  }
})();
