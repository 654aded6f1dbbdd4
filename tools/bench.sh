#!/usr/bin/env bash
# Speed and memory of the headless game: the Google Benchmark figures (frames by level kind,
# start-up to the first frame, ten times the content) and whole-process timings of the built
# executable (start-up to the first frame, an autoplay of 30 levels, peak memory).
# Arguments go to cmake; BUILD_DIR picks the build directory (default build-bench, optimised).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" --target benchmarks facepuzzle

"$build/benchmarks" --benchmark_filter='Kind|Startup|Content' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true

game="$build/facepuzzle"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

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
