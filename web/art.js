// Pictures: atlas pages of emoji and shapes baked at build time (atlas.json says where each
// picture is); the first screen's pages before the first frame, the rest after it. Also the
// text faces the labels are drawn in: each face cut at build time to the glyphs of its languages
// (tools/web_lang.py). The language's own face is loaded as far as the first screen needs before
// the first frame and whole after it; another face a label asks for (a language's name in the
// list of languages) only as far as the languages' names go.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});
  // pages: the atlas images; waiting: pictures asked for while their page had not come
  const art = { index: null, pages: [], missing: new Set(), waiting: new Set() };

  function loadImage(src) {
    return new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = () => reject(new Error("cannot load " + src));
      img.src = src;
    });
  }
  // Before the first frame, counted into the loading bar.
  async function loadFirst() {
    art.index = await (await W.load.counted("atlas.json")).json();
    const first = art.index.pages.map((p, i) => (p.first ? i : -1)).filter((i) => i >= 0);
    await Promise.all(first.map(async (i) => { art.pages[i] = await W.load.image(art.index.pages[i].file); }));
  }
  // After it, in the atlas's order, which is the order the levels first draw the pictures in:
  // two at a time, so on a slow network the next levels' pages come before the later ones
  // instead of all sharing it. Resolves once every page has come or failed.
  function loadRest() {
    const todo = art.index.pages.map((p, i) => i).filter((i) => !art.pages[i]);
    const next = async () => {
      for (let i = todo.shift(); i !== undefined; i = todo.shift())
        await loadImage(art.index.pages[i].file).then((img) => { art.pages[i] = img; }, (e) => console.warn("facepuzzle: " + e.message));
    };
    return Promise.all([next(), next()]);
  }
  // face -> the promise of its load, by "first", "text" (whole) and "names"; each resolves to
  // whether it came. One that cannot load leaves its labels to the browser's own fonts.
  const faces = new Map();
  let started = false;  // the first frame is on screen: whole faces from now on
  function loadFace(face, part) {
    const cut = W.lang.table.faces[face];
    if (!cut) return Promise.resolve(false);
    const id = face + "|" + part;
    if (!faces.has(id)) {
      const [file] = cut[part];
      faces.set(id, W.load.face(FacePuzzlePaint.family(face, part), file, { weight: "400 700" }).then(() => {
        FacePuzzlePaint.facesChanged();
        return true;
      }, (e) => {
        console.warn("facepuzzle: the text face " + file + " did not load (" + e.message + "); its labels are drawn in the browser's fonts");
        return false;
      }));
    }
    return faces.get(id);
  }
  // What the painters know of the faces: the family names and direction they draw a label in,
  // and a face they meet is loaded.
  FacePuzzlePaint.faces = {
    rtl: (face) => !!(W.lang.table.faces[face] || {}).rtl,
    // Letters of the face: its languages' names.
    sample: (face) => W.lang.table.order.filter((c) => W.lang.table.languages[c].face === face)
      .map((c) => W.lang.table.languages[c].name).join(" "),
    want(face) { loadFace(face, face !== W.lang.face ? "names" : started ? "text" : "first"); },
  };

  // The region of a picture: [image, x, y, w, h], or null while its page is loading.
  function region(key) {
    const r = art.index && art.index.pictures[key];
    if (!r) {
      // The build bakes every picture the game can draw: one missing is the build's fault.
      if (!art.missing.has(key)) { art.missing.add(key); console.error("facepuzzle: no picture baked for " + key); }
      return null;
    }
    const img = art.pages[r[0]];
    if (!img) art.waiting.add(key);
    return img ? [img, r[1], r[2], r[3], r[4]] : null;
  }

  // The first screen's face of the language the page expects is on its way already (index.html).
  loadFace(W.lang.face, "first");
  // The language's face for its first frame; once that is on screen, the whole face.
  const speak = (face) => (started ? loadFace(face, "text") : loadFace(face, "first"));

  W.art = {
    // What the first frame needs besides the language's face: the first screen's pages.
    first: loadFirst,
    // The language's face (what the first screen needs of it before the first frame, whole after
    // it); resolves once it is in or has failed.
    face: speak,
    // After the first frame: the rest of the pictures, the language's whole face, and the other
    // faces' small cuts of the languages' names, so the list of languages opens in them.
    rest: () => {
      started = true;
      const names = Object.keys(W.lang.table.faces).filter((f) => f !== W.lang.face).map((f) => loadFace(f, "names"));
      return Promise.all([loadRest(), loadFace(W.lang.face, "text"), ...names]);
    },
    region,
    // The pictures asked for that the atlas does not hold.
    missing: () => [...art.missing],
    // The pictures asked for whose page has not come (yet).
    waiting: () => [...art.waiting].filter((key) => !art.pages[art.index.pictures[key][0]]),
  };
})();
