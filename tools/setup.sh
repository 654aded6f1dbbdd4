#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Does nothing when they are all present. Run as root or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-color-emoji fonts-dejavu-core fonts-quicksand
  # The scripts of the languages other than the Latin ones, the tool that cuts them and the
  # compression of the cut faces the page loads (WOFF2).
  fonts-noto-core fonts-noto-cjk python3-fonttools python3-brotli
  xvfb xauth xdotool
  sox
  # What tools/bench.sh, tools/sound_measure.sh and tools/fuzz.sh measure and build with.
  time strace clang libclang-rt-dev
  # Checks the installed game's desktop entry.
  desktop-file-utils
  # The web build and its browser tests; the site's pictures as WebP on a palette, its files
  # precompressed.
  emscripten node-acorn chromium python3 webp pngquant brotli
)
# Node and npm may come from elsewhere than Debian; any working pair will do.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver, as pinned by its lock file; it uses Debian's chromium and
# downloads no browser of its own.
web_tests="$(dirname "$0")/../tests/web"
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock" 2>/dev/null; then
  (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.installed-lock)
fi
