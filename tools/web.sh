#!/usr/bin/env bash
# The game in a browser: installs what is missing (through tools/setup.sh), builds the web
# version into build-web/site/ and serves it at http://127.0.0.1:8080/.
#
#   tools/web.sh                  build and serve on this machine
#   tools/web.sh --host 0.0.0.0   serve to the local network too (a phone on the same Wi-Fi)
#   tools/web.sh --port N         another port
#   tools/web.sh --build-only     build, do not serve
#   tools/web.sh --baker FILE     use this bake_atlas instead of building one
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
host=127.0.0.1 port=8080 serve=1 baker=""
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    --baker) baker=$2; shift 2 ;;
    *) echo "web.sh: unknown option $1 (see the top of tools/web.sh)" >&2; exit 2 ;;
  esac
done
out=${WEB_BUILD_DIR:-$root/build-web}
site=$out/site
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}  # the build's jobs (CMake's own variable)

./tools/setup.sh

# The atlas baker runs on this machine, so it comes from a desktop build.
if [ -z "$baker" ]; then
  cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DFP_BENCH=OFF >/dev/null
  cmake --build "$out/host" --target bake_atlas -j"$jobs" >/dev/null
  baker=$out/host/bake_atlas
fi

# Emscripten's JS optimiser finds its parser among Debian's shared Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DFP_SITE_DIR="$site" >/dev/null 2>&1 || {
  echo "web.sh: configuring the web build failed; run: emcmake cmake -S . -B $out/wasm" >&2; exit 1; }
cmake --build "$out/wasm" -j"$jobs"

rm -f "$site/facepuzzle.data"  # the content comes as content.pack now
rm -f "$site"/atlas-* "$site"/*.br "$site"/*.gz
"$baker" --out "$site"
rm -f "$site/sounds.pack"  # the page makes the sounds in a worker after the first frame (soundworker.js)
cp web/index.html web/*.js web/manifest.webmanifest "$site/"
rm "$site/sw.js"  # written below from its template
# The page's decoder of the drawing commands, from the list the game is compiled with.
python3 tools/draw_ops_js.py src/engine/DrawOps.def "$site/drawops.js"
# The text faces cut per language, and the page's table of languages (Debian's fontTools).
rm -f "$site"/*.ttf "$site"/*.woff2
/usr/bin/python3 tools/web_lang.py "$site"
# WebP pages, the loading bar's sizes, the first pages' preloads.
python3 tools/web_finish.py "$site"

# The service worker keeps exactly this build's files; its version changes with any of them.
./tools/web_sw.sh "$site"
# The copies tools/web_serve.py sends compressed.
./tools/web_compress.sh "$site"

[ "$serve" -eq 1 ] || exit 0
echo "web.sh: serving http://$host:$port/ (Ctrl+C stops)"
[ "$host" = 127.0.0.1 ] || echo "web.sh: on a phone on the same network, open http://<this machine's address>:$port/"
exec python3 "$root/tools/web_serve.py" --host "$host" --port "$port" --dir "$site"
