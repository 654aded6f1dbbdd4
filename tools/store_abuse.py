#!/usr/bin/env python3
"""A hostile run over the game's store, headless: tampered values, odd files in place of the
store's side files, the lock and the records, dumps aimed at the store's files, and full disks
(a small tmpfs; needs root, left out otherwise), including a disk freed while the game plays.
Every case checks that no won level is lost, nothing hangs, and the exit status and the lines
say what happened. Prints the counts and each fault found; exits 1 when there is one.

    ./tools/store_abuse.py [build/facepuzzle] [--cases N]
"""
import argparse, json, os, random, shutil, socket, sqlite3, subprocess, sys, tempfile, time

ap = argparse.ArgumentParser()
ap.add_argument("game", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "facepuzzle"))
ap.add_argument("--cases", type=int, default=250, help="tampered stores to try")
args = ap.parse_args()
GAME = os.path.abspath(args.game)
ROOT = tempfile.mkdtemp(prefix="fp-abuse-")
rng = random.Random(30)
faults, counts = [], {}


def run(argv, timeout=120):
    try:
        p = subprocess.run([GAME, "--headless"] + argv, capture_output=True, text=True, timeout=timeout)
        return p.returncode, p.stderr
    except subprocess.TimeoutExpired:
        return "hang", ""


def fault(area, case, why):
    faults.append((area, case, why))


def count(area, n=1):
    counts[area] = counts.get(area, 0) + n


def values(d):
    c = sqlite3.connect("file:%s?mode=ro" % os.path.join(d, "settings.sqlite"), uri=True)
    try:
        return dict(c.execute("select key, value from settings"))
    finally:
        c.close()


def won(v):
    return v.get("SAVELEVEL", 0) + v.get("SAVEBONUSLEVEL", 0)


def state(d, extra=()):
    out = os.path.join(ROOT, "dump.json")
    if os.path.exists(out):
        os.remove(out)
    rc, err = run(["--data-dir", d, "--frames", "2", "--dump", out] + list(extra))
    return rc, err, (json.load(open(out)) if os.path.exists(out) else None)


def copy_of(base, name):
    d = os.path.join(ROOT, name)
    shutil.rmtree(d, ignore_errors=True)
    shutil.copytree(base, d, symlinks=True)
    return d


base = os.path.join(ROOT, "base")
assert run(["--data-dir", base, "--seed", "2", "--autoplay", "12"])[0] == 0
good = values(base)

# Tampered values: one to three keys get a value the game cannot use, put in while the table's
# schema is loosened (as a hex editor would leave them); every other key must stay as it was.
bad = [2**63 - 1, -2**63, 2**40, 2**31, -2**31 - 1, 4294967299, "12", "", "abc", b"\x00\x01", 1.5, -0.0,
       float("inf"), None, 1e300, "9" * 50, -1, 10**9]
keys = list(good) + ["album.3", "Language", "Vibro", "unknownKey"]
for i in range(args.cases):
    d = copy_of(base, "tampered")
    picked = rng.sample(keys, rng.randint(1, 3))
    put = {k: rng.choice(bad) for k in picked}
    c = sqlite3.connect(os.path.join(d, "settings.sqlite"))
    strict = c.execute("select sql from sqlite_master where name='settings'").fetchone()[0]
    c.execute("PRAGMA writable_schema=ON")
    c.execute("UPDATE sqlite_schema SET sql=? WHERE name='settings'",
              ("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",))
    c.commit()
    c.close()
    c = sqlite3.connect(os.path.join(d, "settings.sqlite"))
    for k, v in put.items():
        c.execute("insert or replace into settings(key, value) values(?, ?)", (k, v))
    c.commit()
    c.execute("PRAGMA writable_schema=ON")
    c.execute("UPDATE sqlite_schema SET sql=? WHERE name='settings'", (strict,))
    c.commit()
    c.close()
    count("tampered stores")
    case = repr(put)
    rc, err, js = state(d)
    if rc != 0 or js is None:
        fault("tampered", case, "status %s: %s" % (rc, err.strip()))
        continue
    for k, v in good.items():
        if k not in put and js["settings"].get(k) != v:
            fault("tampered", case, "key %s was %r, reads %r" % (k, v, js["settings"].get(k)))
    for k in put:
        if k in js["settings"] and not -2**31 <= js["settings"][k] < 2**31:
            fault("tampered", case, "%s is still out of range" % k)
    unusable = [k for k, v in put.items() if not (type(v) is int and -2**31 <= v < 2**31)]
    if unusable and not any(f.startswith("settings.sqlite.original-") for f in os.listdir(d)):
        fault("tampered", case, "no copy of the file as it was")


def make(kind, path):
    if kind == "fifo": os.mkfifo(path)
    elif kind == "directory": os.mkdir(path)
    elif kind == "dangling link": os.symlink("/nonexistent/x", path)
    elif kind == "link to /dev/null": os.symlink("/dev/null", path)
    elif kind == "link to the store": os.symlink("settings.sqlite", path)
    elif kind == "socket":
        s = socket.socket(socket.AF_UNIX)
        s.bind(path)
        s.close()
    elif kind == "mode 000":
        open(path, "w").write("x")
        os.chmod(path, 0)
    elif kind == "garbage": open(path, "wb").write(os.urandom(4096))
    elif kind == "empty": open(path, "w").close()


# Odd things in place of the store's side files, the lock and the records: the stored level is
# played, and a win in the next run is saved (status 0) or said to be unsaved (status 5).
for side in ["settings.sqlite-journal", "settings.sqlite-wal", "settings.sqlite-shm", "facepuzzle.lock",
             "sdk-events.jsonl", "window.place", "facepuzzle.raise"]:
    for kind in ["fifo", "directory", "dangling link", "link to /dev/null", "link to the store", "socket", "mode 000",
                 "garbage", "empty"]:
        d = copy_of(base, "side")
        p = os.path.join(d, side)
        if os.path.lexists(p):
            os.remove(p)
        make(kind, p)
        count("odd files")
        case = "%s is a %s" % (side, kind)
        rc, err, js = state(d)
        if rc == "hang":
            fault("odd files", case, "hangs")
            continue
        if js is None or js["settings"].get("SAVELEVEL") != good["SAVELEVEL"]:
            fault("odd files", case, "status %s, stored level not played: %s" % (rc, err.strip()))
            continue
        rc, err = run(["--data-dir", d, "--seed", "9", "--autoplay", "1"])
        if rc == "hang":
            fault("odd files", case, "the next run hangs")
        elif rc == 0 and won(values(d)) <= won(good):
            fault("odd files", case, "status 0, but the win was not saved")
        elif rc not in (0, 5) or (rc == 5 and not err.strip()):
            fault("odd files", case, "status %s: %s" % (rc, err.strip()))

# Dumps aimed at the store's files: refused before the game starts (status 2, one line, nothing
# changed) or written elsewhere; the store never takes the dump.
for target in ["settings.sqlite", "settings.sqlite-wal", "settings.sqlite-shm", "facepuzzle.lock", "sdk-events.jsonl"]:
    for how in ["the same path", "a link", "a dangling link", "a hard link", "a path through .."]:
        d = copy_of(base, "dumps")
        before = values(d)
        t = os.path.join(d, target)
        out = os.path.join(ROOT, "aimed")
        if os.path.lexists(out):
            os.remove(out)
        if how == "the same path": out = t
        elif how == "a link": os.symlink(t, out)
        elif how == "a dangling link": os.symlink(t + "-missing", out)
        elif how == "a hard link":
            if not os.path.exists(t): continue
            os.link(t, out)
        else:
            os.makedirs(os.path.join(d, "x"), exist_ok=True)
            out = os.path.join(d, "x", "..", target)
        count("aimed dumps")
        case = "a dump at %s through %s" % (target, how)
        rc, err = run(["--data-dir", d, "--seed", "3", "--autoplay", "2", "--dump", out])
        if rc == "hang":
            fault("aimed dumps", case, "hangs")
            continue
        if rc == 2:
            count("aimed dumps refused")
            if values(d) != before or len(err.strip().splitlines()) != 1:
                fault("aimed dumps", case, "refused, but the store changed or no one line: %r" % err)
            continue
        if won(values(d)) < won(before) + 1:
            fault("aimed dumps", case, "the run's wins were lost (status %s)" % rc)
        rc, err, js = state(d)
        if js is None or "damaged" in err:
            fault("aimed dumps", case, "the next start: %s %s" % (rc, err.strip()))

# Full disks: a 256 KiB tmpfs filled but for some room; then room again.
mnt = os.path.join(ROOT, "tmpfs")
os.makedirs(mnt)
if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mnt]).returncode != 0:
    print("full disks left out (mounting a tmpfs needs root)")
else:
    def fill(room):
        with open(os.path.join(mnt, "filler"), "wb", buffering=0) as f:
            try:
                while True: f.write(b"\0" * 4096)
            except OSError:
                pass
        os.truncate(os.path.join(mnt, "filler"), max(0, os.path.getsize(os.path.join(mnt, "filler")) - room))

    def empty():
        for f in os.listdir(mnt):
            p = os.path.join(mnt, f)
            shutil.rmtree(p) if os.path.isdir(p) else os.remove(p)
    try:
        for room in [0, 4096, 16384, 40000, 65536, 120000]:
            for wins in [5, 40]:
                empty()
                d = os.path.join(mnt, "d")
                shutil.copytree(base, d)
                before = values(d)
                fill(room)
                count("full disks")
                case = "%d bytes free, %d wins" % (room, wins)
                rc, err = run(["--data-dir", d, "--seed", "4", "--ads", "never", "--autoplay", str(wins)], timeout=300)
                os.remove(os.path.join(mnt, "filler"))
                if rc == "hang":
                    fault("full disk", case, "hangs")
                    continue
                gained = won(values(d)) - won(before)
                counts.setdefault("full disks: free, wins, status, saved", []).append((room, wins, rc, gained))
                if rc == 0 and gained < wins: fault("full disk", case, "status 0, but %d of %d wins saved" % (gained, wins))
                if rc == 5 and "not saved" not in err: fault("full disk", case, "status 5 without a word: " + err)
                if rc not in (0, 5): fault("full disk", case, "status %s: %s" % (rc, err.strip()))
                if gained < 0: fault("full disk", case, "progress went back")
                rc, err, js = state(d)
                if js is None or "damaged" in err or js["settings"].get("SAVELEVEL") != values(d).get("SAVELEVEL"):
                    fault("full disk", case, "with room again: %s %s" % (rc, err.strip()))
        # Full at the start, freed a little into a long run: every win is saved by the end.
        for delay in [0.5, 1.0, 1.5]:
            empty()
            d = os.path.join(mnt, "d")
            shutil.copytree(base, d)
            os.remove(os.path.join(d, "sdk-events.jsonl"))
            os.mkdir(os.path.join(d, "sdk-events.jsonl"))  # the record would take the freed room first
            fill(0)
            count("disks freed in play")
            out = os.path.join(ROOT, "end.json")
            p = subprocess.Popen([GAME, "--headless", "--data-dir", d, "--seed", "5", "--ads", "never", "--autoplay", "6000",
                                  "--dump", out], stderr=subprocess.PIPE, text=True)
            time.sleep(delay)
            playing = p.poll() is None
            os.remove(os.path.join(mnt, "filler"))
            err = p.communicate(timeout=600)[1]
            end = json.load(open(out))["settings"]
            case = "freed %.1f s into the run" % delay
            if not playing: fault("freed disk", case, "the run ended before the disk was freed; make it longer")
            elif "Could not save" in err:
                # The room freed is far more than the values need: no save may fail from then on.
                fault("freed disk", case, "a save failed with room on the disk: " + err.strip())
            elif p.returncode != 0 or values(d).get("SAVELEVEL") != end.get("SAVELEVEL"):
                fault("freed disk", case, "status %s, the file holds level %s of %s: %s" % (
                    p.returncode, values(d).get("SAVELEVEL"), end.get("SAVELEVEL"), err.strip()))
    finally:
        subprocess.run(["umount", mnt])

shutil.rmtree(ROOT, ignore_errors=True)
print(json.dumps(counts))
print("%d faults" % len(faults))
for f in faults:
    print("  %s: %s: %s" % f)
sys.exit(1 if faults else 0)
