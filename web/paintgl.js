// Paints the frames the game records (src/engine/FrameRecord.h) with WebGL, as web/paint2d.js
// does with Canvas 2D: every command becomes a quad of one shader, whose edges are smoothed in the
// shader (distances to the quad's edges, to a rounded box, to the sides of a pie), so the context
// needs no multisampling. Quads go out in as few draw calls as the textures allow: a run of
// commands that uses one atlas page (or none) is one call. Labels are drawn once each by the 2D
// text code into a label atlas texture and then drawn as pictures. Alpha is premultiplied.
"use strict";
(function () {
  const P = (window.FacePuzzlePaint = window.FacePuzzlePaint || {});

  const VS = `
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_col;
attribute vec4 a_edge;
attribute vec4 a_shape;
attribute vec4 a_extra;
uniform vec2 u_size;
varying vec2 v_uv;
varying vec4 v_col;
varying vec4 v_edge;
varying vec4 v_shape;
varying vec4 v_extra;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  v_edge = a_edge;
  v_shape = a_shape;
  v_extra = a_extra;
  gl_Position = vec4(a_pos.x * 2.0 / u_size.x - 1.0, 1.0 - a_pos.y * 2.0 / u_size.y, 0.0, 1.0);
}`;
  // v_uv.x < 0: no picture. v_edge: distances to four edges (0 and 2, 1 and 3 face each other),
  // in pixels, inside positive. v_shape: the position from the shape's centre and, for a rounded
  // box, its half size less the corner radius. v_extra: the corner radius (< 0: no box), the
  // normal of a pie's closing side, and how the pie's two sides combine (0 no pie, 1 both, 2 either).
  const FS = `
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_col;
varying vec4 v_edge;
varying vec4 v_shape;
varying vec4 v_extra;
void main() {
  vec4 c = v_col * mix(vec4(1.0), texture2D(u_tex, v_uv), step(-0.5, v_uv.x));
  vec4 e = clamp(v_edge + 0.5, 0.0, 1.0);
  float cover = max(e.x + e.z - 1.0, 0.0) * max(e.y + e.w - 1.0, 0.0);
  if (v_extra.x >= 0.0) {
    vec2 q = abs(v_shape.xy) - v_shape.zw;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_extra.x;
    cover *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (v_extra.w > 0.5) {
    float s = clamp(v_shape.x + 0.5, 0.0, 1.0);
    float t = clamp(dot(v_shape.xy, v_extra.yz) + 0.5, 0.0, 1.0);
    cover *= v_extra.w < 1.5 ? s * t : max(s, t);
  }
  gl_FragColor = c * cover;
}`;

  const FLOATS = 17;                    // per vertex
  const MAX_QUADS = 16384;              // per draw: 16-bit indices
  const FAR = 1e5;                      // an edge too far away to matter
  const TEXT_ATLAS = 2048;

  // A WebGL renderer's name that says the CPU draws it, not a graphics chip.
  P.software = (chip) => /swiftshader|llvmpipe|softpipe|software|basic render/i.test(chip);

  P.makeGL = function (canvas, region, options = {}) {
    const attributes = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
                         preserveDrawingBuffer: false, failIfMajorPerformanceCaveat: !!options.refuseSoftware };
    const gl = canvas.getContext("webgl2", attributes) || canvas.getContext("webgl", attributes);
    if (!gl) return null;
    // Drawn by the CPU: there Canvas 2D is quicker.
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const chip = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    const software = P.software(chip);

    let program = null, vbo = null, ibo = null, whiteTex = null, u = {};
    let textures = new Map();           // atlas page image -> texture
    let text = null;                    // the label atlas
    let data = new Float32Array(1024 * 4 * FLOATS), words = new Uint32Array(data.buffer);
    let quads = 0;                      // quads written since the last flush
    let batches = [];                   // { tex, start, count }
    let lost = false;
    let bufferBytes = 0, calls = 0;
    const textCanvas = document.createElement("canvas");
    const textCtx = textCanvas.getContext("2d");

    function compile(type, src) {
      const s = gl.createShader(type);
      gl.shaderSource(s, src);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost()) throw new Error("shader: " + gl.getShaderInfoLog(s));
      return s;
    }
    // Everything that lives in the context, again after it was lost.
    function build() {
      program = gl.createProgram();
      gl.attachShader(program, compile(gl.VERTEX_SHADER, VS));
      gl.attachShader(program, compile(gl.FRAGMENT_SHADER, FS));
      const names = ["a_pos", "a_uv", "a_col", "a_edge", "a_shape", "a_extra"];
      names.forEach((n, i) => gl.bindAttribLocation(program, i, n));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS) && !gl.isContextLost()) throw new Error("program: " + gl.getProgramInfoLog(program));
      gl.useProgram(program);
      u = { size: gl.getUniformLocation(program, "u_size"), tex: gl.getUniformLocation(program, "u_tex") };
      gl.uniform1i(u.tex, 0);

      vbo = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
      gl.bufferData(gl.ARRAY_BUFFER, data.byteLength, gl.DYNAMIC_DRAW);
      bufferBytes = data.byteLength;
      const stride = FLOATS * 4;
      const layout = [[2, gl.FLOAT, false, 0], [2, gl.FLOAT, false, 8], [4, gl.UNSIGNED_BYTE, true, 16],
                      [4, gl.FLOAT, false, 20], [4, gl.FLOAT, false, 36], [4, gl.FLOAT, false, 52]];
      layout.forEach(([n, type, norm, off], i) => {
        gl.enableVertexAttribArray(i);
        gl.vertexAttribPointer(i, n, type, norm, stride, off);
      });
      const idx = new Uint16Array(MAX_QUADS * 6);
      for (let q = 0; q < MAX_QUADS; ++q) idx.set([q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3], q * 6);
      ibo = gl.createBuffer();
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ibo);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STATIC_DRAW);

      gl.disable(gl.DEPTH_TEST);
      gl.disable(gl.CULL_FACE);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);

      whiteTex = texture();
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));
      textures = new Map();
      text = null;
    }
    function texture() {
      const t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return t;
    }
    function pageTexture(img) {
      let t = textures.get(img);
      if (!t) {
        t = { tex: texture(), w: img.naturalWidth || img.width, h: img.naturalHeight || img.height };
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, img);
        textures.set(img, t);
      }
      return t;
    }

    canvas.addEventListener("webglcontextlost", (e) => { e.preventDefault(); lost = true; });
    canvas.addEventListener("webglcontextrestored", () => {
      lost = false;
      try { build(); } catch (err) { lost = true; console.warn("facepuzzle: " + err.message); }
    });
    build();

    // Drawing state of the frame being painted.
    function flush() {
      if (quads === 0) return;
      gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
      if (data.byteLength > bufferBytes) {
        gl.bufferData(gl.ARRAY_BUFFER, data.byteLength, gl.DYNAMIC_DRAW);
        bufferBytes = data.byteLength;
      }
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, data.subarray(0, quads * 4 * FLOATS));
      for (const b of batches) {
        gl.bindTexture(gl.TEXTURE_2D, b.tex || whiteTex);
        gl.drawElements(gl.TRIANGLES, b.count * 6, gl.UNSIGNED_SHORT, b.start * 12);
        ++calls;
      }
      quads = 0;
      batches = [];
    }
    // Starts a quad that samples tex (null: none); the next four vertex() calls fill it.
    let at = 0;
    function begin(tex) {
      if (quads === MAX_QUADS) flush();
      if ((quads + 1) * 4 * FLOATS > data.length) {
        const bigger = new Float32Array(Math.min(MAX_QUADS, quads * 2) * 4 * FLOATS);
        bigger.set(data);
        data = bigger;
        words = new Uint32Array(data.buffer);
      }
      const last = batches[batches.length - 1];
      if (!last || (tex && last.tex && last.tex !== tex)) batches.push({ tex, start: quads, count: 1 });
      else {
        if (tex) last.tex = tex;
        ++last.count;
      }
      at = quads * 4 * FLOATS;
      ++quads;
    }
    function vertex(x, y, uu, vv, col, e0, e1, e2, e3, s0, s1, s2, s3, x0, x1, x2, x3) {
      const d = data, i = at;
      d[i] = x; d[i + 1] = y; d[i + 2] = uu; d[i + 3] = vv;
      words[i + 4] = col;
      d[i + 5] = e0; d[i + 6] = e1; d[i + 7] = e2; d[i + 8] = e3;
      d[i + 9] = s0; d[i + 10] = s1; d[i + 11] = s2; d[i + 12] = s3;
      d[i + 13] = x0; d[i + 14] = x1; d[i + 15] = x2; d[i + 16] = x3;
      at += FLOATS;
    }
    const byte = (v) => (v <= 0 ? 0 : v >= 1 ? 255 : Math.round(v * 255));
    // A colour premultiplied by its alpha, packed as the bytes r g b a.
    function pack(r, g, b, a) {
      const al = a <= 0 ? 0 : a >= 1 ? 1 : a;
      return (byte(r * al) | (byte(g * al) << 8) | (byte(b * al) << 16) | (byte(al) << 24)) >>> 0;
    }
    const WHITE = pack(1, 1, 1, 1);

    // An upright box [x0, x1] x [y0, y1]. uv: the picture's texture box (u0 v0 u1 v1 at the box's
    // corners) or null; clip: [left, top, right, bottom] or null; cx cy: the shape's centre, hw hh
    // and rad: a rounded box around it (rad < 0: none); pie: [nx, ny, mode] or null.
    function box(tex, x0, y0, x1, y1, colTop, colBottom, uv, clip, cx, cy, hw, hh, rad, pie) {
      begin(tex);
      const px = pie ? pie[0] : 0, py = pie ? pie[1] : 0, pm = pie ? pie[2] : 0;
      const corner = (x, y, col) => {
        let uu = -1, vv = -1;
        if (uv) {
          uu = uv[0] + ((x - x0) / (x1 - x0)) * (uv[2] - uv[0]);
          vv = uv[1] + ((y - y0) / (y1 - y0)) * (uv[3] - uv[1]);
        }
        if (clip) vertex(x, y, uu, vv, col, x - clip[0], y - clip[1], clip[2] - x, clip[3] - y, x - cx, y - cy, hw, hh, rad, px, py, pm);
        else vertex(x, y, uu, vv, col, FAR, FAR, FAR, FAR, x - cx, y - cy, hw, hh, rad, px, py, pm);
      };
      corner(x0, y0, colTop);
      corner(x1, y0, colTop);
      corner(x1, y1, colBottom);
      corner(x0, y1, colBottom);
    }

    function picture(key, x, y, w, h, r, g, b, a, fx, fy, u0, v0, u1, v1, pie) {
      const reg = region(key);
      if (!reg || a <= 0 || u1 <= u0 || v1 <= v0 || w === 0 || h === 0) return;
      const t = pageTexture(reg[0]);
      let su0 = (reg[1] + u0 * reg[3]) / t.w, su1 = (reg[1] + u1 * reg[3]) / t.w;
      let sv0 = (reg[2] + v0 * reg[4]) / t.h, sv1 = (reg[2] + v1 * reg[4]) / t.h;
      if (fx) [su0, su1] = [su1, su0];
      if (fy) [sv0, sv1] = [sv1, sv0];
      const col = pack(r, g, b, a);
      box(t.tex, x, y, x + w, y + h, col, col, [su0, sv0, su1, sv1], null, x + w / 2, y + h / 2, 0, 0, -1, pie);
    }

    // The pie of a radial fill: from straight up, clockwise through amount of a turn.
    function pieOf(amount) {
      if (amount >= 1) return null;
      const e = Math.PI * 2 * amount;
      return [-Math.cos(e), -Math.sin(e), amount <= 0.5 ? 1 : 2];
    }

    // xs, ys: the corners in order; col: the packed colour.
    function quad(xs, ys, col) {
      const cx = (xs[0] + xs[1] + xs[2] + xs[3]) / 4, cy = (ys[0] + ys[1] + ys[2] + ys[3]) / 4;
      // Each edge's line as an inward normal and offset; a zero-length edge bounds nothing.
      const nx = [0, 0, 0, 0], ny = [0, 0, 0, 0], nc = [FAR, FAR, FAR, FAR];
      let any = 0;
      for (let k = 0; k < 4; ++k) {
        const j = (k + 1) & 3, dx = xs[j] - xs[k], dy = ys[j] - ys[k], len = Math.hypot(dx, dy);
        if (len < 1e-4) continue;
        let ax = -dy / len, ay = dx / len;
        if ((cx - xs[k]) * ax + (cy - ys[k]) * ay < 0) { ax = -ax; ay = -ay; }
        nx[k] = ax; ny[k] = ay; nc[k] = -(xs[k] * ax + ys[k] * ay);
        ++any;
      }
      if (any < 3) return;
      begin(null);
      for (let k = 0; k < 4; ++k) {
        // Each corner moves a pixel out along both its edges' normals, so the smoothed edge fits.
        const p = (k + 3) & 3;
        let ox = -(nx[p] + nx[k]), oy = -(ny[p] + ny[k]);
        const dot = nx[p] * nx[k] + ny[p] * ny[k];
        if (nc[p] !== FAR && nc[k] !== FAR) { const s = 1 / Math.max(0.25, 1 + dot); ox *= s; oy *= s; }
        const x = xs[k] + ox, y = ys[k] + oy;
        const e = (m) => (nc[m] === FAR ? FAR : x * nx[m] + y * ny[m] + nc[m]);
        vertex(x, y, -1, -1, col, e(0), e(1), e(2), e(3), 0, 0, 0, 0, -1, 0, 0, 0);
      }
    }

    // Labels: each distinct one drawn once into the label atlas, kept while there is room.
    function textAtlas() {
      if (!text) {
        const size = Math.min(TEXT_ATLAS, gl.getParameter(gl.MAX_TEXTURE_SIZE));
        text = { tex: texture(), size, x: 0, y: 0, row: 0, entries: new Map() };
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, size, size, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      }
      return text;
    }
    function place(a, w, h) {
      if (w > a.size || h > a.size) return null;
      if (a.x + w > a.size) { a.x = 0; a.y += a.row; a.row = 0; }
      if (a.y + h > a.size) return null;
      const at = [a.x, a.y];
      a.x += w + 1;
      a.row = Math.max(a.row, h + 1);
      return at;
    }
    function label(s, x, y, w, h, size, align, bold, f, o, ow, face) {
      if (!s || size <= 0 || f[3] <= 0 && (ow <= 0 || o[3] <= 0)) return;
      const fitted = P.fit(textCtx, s, w, h, size, bold, face);
      // Drawn at the label's place within a pixel (to a quarter), so the atlas copy lands on
      // whole pixels and is not blurred by the filtering.
      const ix = Math.floor(x), iy = Math.floor(y);
      const fx = Math.round((x - ix) * 4) / 4, fy = Math.round((y - iy) * 4) / 4;
      const key = s + "|" + fx + "," + fy + "," + w + "," + h + "," + size + "," + align + "," + bold + "|" +
                  f.join(",") + "|" + o.join(",") + "," + ow + "|" + face + "," + P.facesSeen();
      const a = textAtlas();
      let ent = a.entries.get(key);
      if (!ent) {
        const bounds = P.labelBounds(textCtx, s, fx, fy, w, h, size, align, bold, ow, face, fitted);
        if (!bounds) return;
        const l = Math.floor(bounds[0]), t = Math.floor(bounds[1]), r = Math.ceil(bounds[2]), b = Math.ceil(bounds[3]);
        let spot = place(a, r - l, b - t);
        if (!spot) {
          // Full: what this frame drew from the atlas goes out first, then the atlas starts over.
          flush();
          a.entries.clear();
          a.x = a.y = a.row = 0;
          spot = place(a, r - l, b - t);
          if (!spot) return;  // larger than the whole atlas
        }
        textCanvas.width = r - l;
        textCanvas.height = b - t;
        textCtx.setTransform(1, 0, 0, 1, -l, -t);
        P.label(textCtx, s, fx, fy, w, h, size, align, bold, f, o, ow, face, fitted);
        gl.bindTexture(gl.TEXTURE_2D, a.tex);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, spot[0], spot[1], gl.RGBA, gl.UNSIGNED_BYTE, textCanvas);
        ent = { x: spot[0], y: spot[1], l, t, w: r - l, h: b - t };
        a.entries.set(key, ent);
      }
      const x0 = ix + ent.l, y0 = iy + ent.t, n = a.size;
      box(a.tex, x0, y0, x0 + ent.w, y0 + ent.h, WHITE, WHITE,
          [ent.x / n, ent.y / n, (ent.x + ent.w) / n, (ent.y + ent.h) / n], null, 0, 0, 0, 0, -1, null);
    }

    // The commands, as web/drawops.js hands them out.
    const commands = {
      background(x, y, w, h, tr, tg, tb, ta, br, bg, bb, ba) {
        box(null, x, y, x + w, y + h, pack(tr, tg, tb, 1), pack(br, bg, bb, 1), null, null, 0, 0, 0, 0, -1, null);
      },
      picture(key, x, y, w, h, r, g, b, a, fx, fy, u0, v0, u1, v1) { picture(key, x, y, w, h, r, g, b, a, fx, fy, u0, v0, u1, v1, null); },
      rounded(x, y, w, h, radius, r, g, b, a, clipX, clipY, clipW, clipH) {  // maybe seen through a clip
        const rad = Math.max(0, Math.min(radius, w / 2, h / 2));
        let x0 = x - 1, y0 = y - 1, x1 = x + w + 1, y1 = y + h + 1, clip = null;
        if (clipW >= 0) {
          clip = [clipX, clipY, clipX + clipW, clipY + clipH];
          x0 = Math.max(x0, clip[0] - 1); y0 = Math.max(y0, clip[1] - 1);
          x1 = Math.min(x1, clip[2] + 1); y1 = Math.min(y1, clip[3] + 1);
        }
        if (w > 0 && h > 0 && x1 > x0 && y1 > y0 && a > 0) {
          const col = pack(r, g, b, a);
          box(null, x0, y0, x1, y1, col, col, null, clip, x + w / 2, y + h / 2, w / 2 - rad, h / 2 - rad, rad, null);
        }
      },
      disc(cx, cy, rad, r, g, b, a) {
        if (rad > 0 && a > 0) {
          const col = pack(r, g, b, a);
          box(null, cx - rad - 1, cy - rad - 1, cx + rad + 1, cy + rad + 1, col, col, null, null, cx, cy, 0, 0, rad, null);
        }
      },
      quad(x0, y0, x1, y1, x2, y2, x3, y3, r, g, b, a) {
        if (a > 0) quad([x0, x1, x2, x3], [y0, y1, y2, y3], pack(r, g, b, a));
      },
      radial(key, x, y, w, h, amount, r, g, b, a) {  // a box seen through a pie
        if (!(amount > 0 && w > 0 && h > 0)) return;
        const pie = pieOf(amount);
        if (key !== null) picture(key, x, y, w, h, r, g, b, a, 0, 0, 0, 0, 1, 1, pie);
        else if (a > 0) {
          const col = pack(r, g, b, a);
          box(null, x - 1, y - 1, x + w + 1, y + h + 1, col, col, null, null, x + w / 2, y + h / 2, w / 2, h / 2, 0, pie);
        }
      },
      label(text, x, y, w, h, size, align, bold, fr, fg, fb, fa, or, og, ob, oa, ow, face) {
        label(text, x, y, w, h, size, align, bold, [fr, fg, fb, fa], [or, og, ob, oa], ow, face);
      },
    };

    function paint(ops, strings) {
      if (lost || gl.isContextLost()) return false;
      const W = canvas.width, H = canvas.height;
      gl.viewport(0, 0, W, H);
      gl.useProgram(program);
      gl.uniform2f(u.size, W, H);
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      quads = 0;
      batches = [];
      calls = 0;
      if (!P.decode(ops, strings, commands)) P.unreadable();
      P.endLabels();
      flush();
      return true;
    }

    return {
      kind: "gl",
      canvas,
      gl,
      chip,
      software,
      // Gives the context back (a page may hold only a few).
      release() {
        lost = true;
        const ext = gl.getExtension("WEBGL_lose_context");
        if (ext) ext.loseContext();
      },
      paint,
      // RGBA bytes of a box of the frame just painted (in the same task), rows from the top.
      pixels(x, y, w, h) {
        const out = new Uint8Array(w * h * 4), row = w * 4;
        gl.readPixels(x, canvas.height - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, out);
        const flipped = new Uint8Array(out.length);
        for (let r = 0; r < h; ++r) flipped.set(out.subarray((h - 1 - r) * row, (h - r) * row), r * row);
        return flipped;
      },
      // Waits for the drawing to be done (the benchmark's measure of the whole frame).
      finish() { gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); },
      lost() { return lost || gl.isContextLost(); },
      // Draw calls of the last frame.
      drawCalls: () => calls,
    };
  };
})();
