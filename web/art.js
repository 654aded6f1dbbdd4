// Pictures: atlas pages of emoji and shapes baked at build time (atlas.json says where each
// picture is); the first screen's pages before the first frame, the rest after it. Also the
// text face the labels are drawn in.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});
  const art = { index: null, pages: [], missing: new Set() };  // pages: the atlas images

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
  // After it; resolves once every page has come or failed.
  function loadRest() {
    return Promise.all(art.index.pages.map((p, i) => art.pages[i] ? null :
      loadImage(p.file).then((img) => { art.pages[i] = img; }, (e) => console.warn("facepuzzle: " + e.message))));
  }
  // The labels' face. A page that cannot load it draws them in its own sans-serif.
  function loadFace() {
    return W.load.face("GameText", "Quicksand-Bold.ttf", { weight: "400 700" });
  }

  // The region of a picture: [image, x, y, w, h], or null while its page is loading.
  function region(key) {
    const r = art.index && art.index.pictures[key];
    if (!r) {
      // The build bakes every picture the game can draw: one missing is the build's fault.
      if (!art.missing.has(key)) { art.missing.add(key); console.error("facepuzzle: no picture baked for " + key); }
      return null;
    }
    const img = art.pages[r[0]];
    return img ? [img, r[1], r[2], r[3], r[4]] : null;
  }

  W.art = {
    // What the first frame needs: the first screen's pages and the text face.
    first: () => Promise.all([loadFirst(), loadFace()]),
    rest: loadRest,
    region,
    // The pictures asked for that the atlas does not hold.
    missing: () => [...art.missing],
  };
})();
