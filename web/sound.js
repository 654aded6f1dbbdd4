// Web Audio. Browsers let a page start its audio only from the player's touch, so the clips wait
// as samples until then; effects asked for before it are not saved up to burst out at once, the
// music starts with the touch.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});

  W.sound = {
    ctx: null,
    clips: new Map(),    // name -> { data (16-bit samples), rate, buffer }
    music: null,         // the playing loop's source
    musicName: null,     // the loop the game wants
    started: 0,          // sources started, for the tests
    madeMs: null,        // from the first frame until they were made, for the benchmark
    pack: null,          // made, waiting for the player's first touch
    touched: false,      // the player has touched the game or pressed a key
    running: () => false,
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
      if (!this.touched) {
        this.touched = true;
        this.handOver();
      }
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

    // The game's sounds are made in a worker (soundworker.js, the game's own synthesis) once the
    // first frame is on screen. They are handed to the game, which loads the clips back through
    // load(), with the player's first touch or key: audio can start no sooner, and the hand-over
    // (a few tens of milliseconds) stays out of the page's start. Without them the game plays
    // on silent. Resolves when they are made or have failed.
    make(running) {
      const began = performance.now();
      this.running = running;
      return new Promise((resolve, reject) => {
        let worker;
        try {
          worker = new Worker("soundworker.js");
        } catch (e) {
          reject(e);
          return;
        }
        worker.onmessage = (e) => { worker.terminate(); resolve(e.data); };
        worker.onerror = (e) => { e.preventDefault(); worker.terminate(); reject(new Error(e.message || "the sound maker failed")); };
      }).then((bytes) => {
        this.madeMs = performance.now() - began;
        this.pack = bytes;
        if (this.touched) this.handOver();
      }, (e) => this.cannot(e));
    },
    handOver() {
      const bytes = this.pack;
      this.pack = null;
      if (!bytes || !this.running()) return;
      try {
        const n = bytes.byteLength, p = Module._malloc(Math.max(1, n));
        if (!p) throw new Error("no memory for them");
        Module.HEAPU8.set(new Uint8Array(bytes), p);
        const error = Module.UTF8ToString(Module._fp_sounds(p, n));
        Module._free(p);
        if (error) throw new Error(error);
      } catch (e) {
        this.cannot(e);
      }
    },
    cannot(e) { console.warn("facepuzzle: the sounds could not be made (" + e.message + "); playing without sound"); },
  };
})();
