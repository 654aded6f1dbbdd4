// Save ownership: one tab owns the saves. The first tab holds a lock for as long as it is open; a
// second tab plays without saving and waits in line for the lock: once the first tab has closed,
// it owns the saves. Without the lock interface (an insecure origin) a heartbeat in storage
// stands in for it.
"use strict";
(function () {
  const W = (window.FacePuzzleWeb = window.FacePuzzleWeb || {});

  // Resolves to whether this tab owns the saves now. takeOver() runs when it comes to own them
  // later; lost() when a tab whose timers stood still finds another took them meanwhile.
  function claim(takeOver, lost) {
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
      lost();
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

  W.saves = { claim };
})();
