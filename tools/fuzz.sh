#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time.
#   tools/fuzz.sh [SECONDS_EACH]   (default 60)
# Findings (crash-*, leak-*, timeout-* files) are left in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is needed (Debian package clang)" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DFP_FUZZ=ON -DFP_WITH_SDL=OFF -DFP_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_script fuzz_content
status=0
for target in script content; do
  corpus=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  # Seeds: the scripts of the README walk-through and the game's own content files.
  if [ "$target" = script ]; then
    printf '0.5 tap 540 960\n1 drag 290 691 790 1056 0.25\n2 down 1 1\n2.5 up 1 1\n3 key escape\n4 ads never\n5 dump x.json\n6 quit\n' >"$corpus/seed"
  else
    i=0
    for f in emoji status lines drag tap strings; do
      [ -f "content/$f.json" ] && { printf "\\x$(printf %02x $i)"; cat "content/$f.json"; } >"$corpus/$f"
      i=$((i + 1))
    done
  fi
  echo "== fuzz_$target for ${seconds}s"
  if ! ./build-fuzz/fuzz_$target "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -artifact_prefix="$findings/" -print_final_stats=1; then
    echo "fuzz.sh: fuzz_$target found a fault; see $findings/" >&2
    status=1
  fi
done
exit $status
