// Offline after the first visit: the service worker (sw.js) keeps every file of this build. Once
// the page has fetched all it fetches (the first frame's files and those that come after it),
// it asks the server which build it has (version.json, never kept offline); a build other than
// the one running gets its own worker, which keeps it for the next start, taking what the page
// has just fetched from the browser's cache. With no network the running build simply goes on.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});

  W.keepOffline = function () {
    if (!("serviceWorker" in navigator) || !window.isSecureContext || navigator.onLine === false) return;
    fetch("version.json", { cache: "no-store" }).then((r) => r.json()).then(({ version }) => {
      const running = navigator.serviceWorker.controller && new URL(navigator.serviceWorker.controller.scriptURL).searchParams.get("v");
      if (version && version !== running) return navigator.serviceWorker.register("sw.js?v=" + encodeURIComponent(version));
    }).catch(() => { /* no network: the build kept offline goes on */ });
  };
})();
