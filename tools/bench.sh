#!/usr/bin/env bash
# Speed and memory of the game: the Google Benchmark figures (frames by level kind, start-up to
# the first frame, ten times the content, a frame's commit to the store), whole-process timings of
# the headless executable (start-up, an autoplay of 30 levels, peak memory, the store on a disk
# against a memory file system) and of the window against tools/bare_sdl.
# Arguments go to cmake; BUILD_DIR picks the build directory (default build-bench, optimised);
# REPS the runs of each window figure (default 3); DISK_DIR a directory on a disk (/var/tmp);
# JOBS the build's jobs (default all cores); CPUS the cores the window figures run on (0,1);
# WINDOW_ONLY=1 gives the window figures alone; BEFORE=EXECUTABLE runs another build of the game
# in the same turns and shows its figures beside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target benchmarks facepuzzle bare_sdl

game="$build/facepuzzle"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
wall_ms() {
  local s e
  s=$(date +%s%N)
  "$@" >/dev/null 2>&1
  e=$(date +%s%N)
  echo $(( (e - s) / 1000000 ))
}

if [ -z "${WINDOW_ONLY:-}" ]; then
# QUICK=1 leaves out the Google Benchmark figures of frames by kind, start-up and content size.
if [ -z "${QUICK:-}" ]; then
  "$build/benchmarks" --benchmark_filter='Kind|Startup|Content' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true
fi

# Start-up to the first frame, whole process: 20 starts on a new data directory each.
start=$(date +%s%N)
for i in $(seq 1 20); do
  "$game" --headless --data-dir "$data/start$i" --frames 1 >/dev/null
done
end=$(date +%s%N)
echo "process start-up to first frame: $(( (end - start) / 20000000 )) ms on average over 20 starts"

# A whole autoplay of 30 levels: wall time, frames, and the peak memory.
/usr/bin/time -f "autoplay of 30 levels: %e s wall, peak memory %M KiB" \
  "$game" --headless --data-dir "$data/auto" --seed 1 --autoplay 30 --dump "$data/auto.json"
python3 - "$data/auto.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
print(f"  {d['frame']} frames, {d['time']:.0f} s of game time, {d['autoplay']['wins']} wins")
PY

# Saves: the same 30-level headless autoplay with its data directory on a disk and on a memory
# file system (medians of 5), and the syncs it asks for.
disk=${DISK_DIR:-/var/tmp}
autoplay_on() {
  local d
  d=$(mktemp -d "$1/fp-bench-XXXXXX")
  wall_ms "$game" --headless --data-dir "$d" --seed 1 --autoplay 30
  rm -rf "$d"
}
if [ -d /dev/shm ]; then
  on_disk=$(for i in 1 2 3 4 5; do autoplay_on "$disk"; done | median)
  in_memory=$(for i in 1 2 3 4 5; do autoplay_on /dev/shm; done | median)
  echo "autoplay of 30 levels, store on $(df -T "$disk" | awk 'NR == 2 {print $2}') $on_disk ms, on tmpfs $in_memory ms:" \
    "$(awk -v a="$on_disk" -v b="$in_memory" 'BEGIN {printf "%.2f", a / b}') x"
fi
if command -v strace >/dev/null; then
  d=$(mktemp -d "$disk/fp-bench-XXXXXX")
  strace -f -c -e trace=fsync,fdatasync,sync_file_range -o "$data/syncs.txt" \
    "$game" --headless --data-dir "$d" --seed 1 --autoplay 30 >/dev/null 2>&1
  rm -rf "$d"
  echo "syncs in that autoplay: $(awk '$NF ~ /sync/ {n += $4} END {print n + 0}' "$data/syncs.txt")"
fi
"$build/benchmarks" --benchmark_filter='StoreCommit' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true |
  grep median
fi

# The window, under a virtual X server when there is no display, against tools/bare_sdl (the same
# window, fonts, one emoji and one label): start-up to the first frame, CPU of an animated level
# and of a still screen, peak memory. The runs of the game and of its baselines take turns, on
# the same cores (CPUS, default 0,1, when taskset is there), so a load that comes and goes falls
# on all of them alike; each figure is a median beside its baselines' from the same turns.
window_bench() {
  local bare="$build/bare_sdl" reps=${REPS:-3}
  local pin=()
  if command -v taskset >/dev/null; then pin=(taskset -c "${CPUS:-0,1}"); fi
  # The process's own CPU seconds (user and system) and its peak resident memory in KiB, finer
  # than /usr/bin/time prints them.
  usage() {
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.3f" % (r.ru_utime + r.ru_stime) if sys.argv[1] == "cpu" else r.ru_maxrss)' "$@"
  }
  cpu() { usage cpu "${pin[@]}" "$@"; }
  peak() { usage peak "${pin[@]}" "$@"; }
  fresh() { mktemp -d "$data/win-XXXXXX"; }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
  med() { printf '%s\n' "$@" | median; }
  most() { printf '%s\n' "$@" | sort -n | tail -n1; }
  least() { printf '%s\n' "$@" | sort -n | head -n1; }
  echo "load average before the window figures: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; pinned to ${pin[*]:-no cores}"
  # BEFORE, another build's executable, takes its turns beside the game's in the same runs.
  local before=${BEFORE:-} o=() g=() b=() s=() r=() i
  label() { [ -z "$before" ] || echo " (before: $(med "${o[@]}") $1)"; }
  for i in $(seq 9); do
    g+=("$(wall_ms "${pin[@]}" "$game" --window 540x960 --frames 1 --mute --data-dir "$(fresh)")")
    b+=("$(wall_ms "${pin[@]}" "$bare")")
    r+=("$(ratio "${g[-1]}" "${b[-1]}")")
    [ -z "$before" ] || o+=("$(wall_ms "${pin[@]}" "$before" --window 540x960 --frames 1 --mute --data-dir "$(fresh)")")
  done
  local b0
  b0=$(med "${b[@]}")
  echo "window start-up to the first frame (--frames 1, whole process): game $(med "${g[@]}") ms, bare $b0 ms:" \
    "$(ratio "$(med "${g[@]}")" "$b0") x; run by run $(least "${r[@]}")-$(most "${r[@]}") x (${r[*]})$(label ms)"
  g=() b=() s=() o=()
  for i in $(seq "$reps"); do
    g+=("$(cpu "$game" --window 540x960 --seconds 10 --seed 1 --mute --data-dir "$(fresh)")")
    b+=("$(cpu "$bare" --loop 10)")
    s+=("$(cpu "$bare" --loop 10 --software)")
    [ -z "$before" ] || o+=("$(cpu "$before" --window 540x960 --seconds 10 --seed 1 --mute --data-dir "$(fresh)")")
  done
  echo "CPU for 10 s of level 1 (animated): game $(med "${g[@]}") s, bare 60 fps loop $(med "${b[@]}") s (GL)," \
    "$(med "${s[@]}") s (software): $(ratio "$(med "${g[@]}")" "$(med "${b[@]}")") x GL," \
    "$(ratio "$(med "${g[@]}")" "$(med "${s[@]}")") x software; game ${g[*]}, GL ${b[*]}, software ${s[*]}$(label s)"
  # A still screen after its first second: 11 s less 1 s.
  still() {
    local long short
    long=$(cpu "$@" 11)
    short=$(cpu "$@" 1)
    awk -v a="$long" -v b="$short" 'BEGIN {printf "%.3f\n", a - b}'
  }
  g=() b=() o=()
  for i in $(seq "$reps"); do
    g+=("$(still "$game" --demo --window 540x960 --still --mute --data-dir "$(fresh)" --seconds)")
    b+=("$(still "$bare" --wait)")
    [ -z "$before" ] || o+=("$(still "$before" --demo --window 540x960 --still --mute --data-dir "$(fresh)" --seconds)")
  done
  echo "CPU for 10 s of a still screen after its first second: game $(med "${g[@]}") s, bare event-wait loop $(med "${b[@]}") s:" \
    "$(ratio "$(med "${g[@]}")" "$(med "${b[@]}")") x$(label s)"
  g=()
  for i in $(seq 9); do
    g+=("$(wall_ms "${pin[@]}" "$game" --window 540x960 --frames 1 --mute --content "$data/content10" --data-dir "$(fresh)")")
  done
  echo "window start-up with ten times the memo, constructor, shadow, half and sort levels, each copy with its own pictures:" \
    "game $(med "${g[@]}") ms, bare $b0 ms: $(ratio "$(med "${g[@]}")" "$b0") x"
  g=() b=() o=()
  for i in $(seq "$reps"); do
    g+=("$(peak "$game" --window 540x960 --autoplay 30 --seed 1 --mute --data-dir "$(fresh)")")
    b+=("$(peak "$bare")")
    [ -z "$before" ] || o+=("$(peak "$before" --window 540x960 --autoplay 30 --seed 1 --mute --data-dir "$(fresh)")")
  done
  echo "peak memory over 30 levels in the window: game $(med "${g[@]}") KiB, bare $(med "${b[@]}") KiB:" \
    "$(ratio "$(med "${g[@]}")" "$(med "${b[@]}")") x$(label KiB)"
  echo "load average after the window figures: $(cut -d' ' -f1-3 /proc/loadavg)"
}
# Ten times the levels of every kind whose pictures are free to choose (memo, constructor, shadow,
# half, sort), every copy with its own pictures, so the atlas's cap and reuse are exercised. The
# drawing, row and line levels stay as they are: drawings and rows are tied to their families
# (clock faces, strokes) and a line pair may be used only twice in all.
python3 - content "$data/content10" <<'PY'
import json, os, random, shutil, sys
src, dst = sys.argv[1], sys.argv[2]
shutil.copytree(src, dst)
names = list(json.load(open(os.path.join(src, "emoji.json"))).keys())
rng = random.Random(17)
# Each copy k has its own shuffle of every picture, so pictures and pairs stay distinct.
perm = [dict(zip(names, rng.sample(names, len(names)))) for k in range(10)]
def shift(v, k):
    if isinstance(v, str) and v in perm[k]:
        return perm[k][v]
    if isinstance(v, list):
        return [shift(x, k) for x in v]
    if isinstance(v, dict):
        return {key: shift(x, k) for key, x in v.items()}
    return v
for f, keep in (("tap.json", ("draw",)), ("drag.json", ("families", "row"))):
    p = os.path.join(dst, f)
    root = json.load(open(p))
    for key, levels in root.items():
        if key not in keep and isinstance(levels, list) and levels and isinstance(levels[0], dict):
            root[key] = levels + [shift(l, k) for k in range(1, 10) for l in levels]
    json.dump(root, open(p, "w"), ensure_ascii=False, indent=1)
PY
if [ -n "${DISPLAY:-}" ]; then
  window_bench
elif command -v xvfb-run >/dev/null; then
  # The functions go in the command itself: xvfb-run's shell drops exported ones.
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f median wall_ms window_bench)
    build='$build' game='$game' data='$data' REPS='${REPS:-3}' CPUS='${CPUS:-0,1}' BEFORE='${BEFORE:-}' window_bench"
else
  echo "no display and no xvfb-run: window figures skipped"
fi
