#!/usr/bin/env bash
# Measures the web build in headless chromium (bench/web/measure.js): the bytes of a first visit
# (before the first frame, and in all with the service worker's copy), the first frame and the
# pictures on Slow 4G with a 4x slower CPU, navigation to the first frame beside an empty
# emscripten page, and the frame times on the win screen; then Lighthouse's mobile audit
# (bench/web/audit.js). Builds the web version first (tools/web.sh --build-only).
#   tools/web_bench.sh [--baker FILE]     FP_BENCH_RUNS=N loads of each page (default 7),
#                                         FP_BENCH_SLOW_RUNS=N loads on Slow 4G (default 3),
#                                         FP_BENCH_WIN_RUNS=N wins per renderer (default 2, 0: none),
#                                         FP_AUDIT_RUNS=N Lighthouse runs (default 3, 0: none)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${WEB_BUILD_DIR:-$PWD/build-web}
WEB_BUILD_DIR=$out ./tools/web.sh --build-only "$@" >/dev/null
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$out/empty"
em++ -O2 -sENVIRONMENT=web tools/web_empty_page.cpp -o "$out/empty/empty.js"
cp bench/web/empty.html "$out/empty/"
FP_WEB_SITE=$out/site FP_EMPTY_SITE=$out/empty node bench/web/measure.js
[ "${FP_AUDIT_RUNS:-3}" = 0 ] || FP_WEB_SITE=$out/site node bench/web/audit.js
