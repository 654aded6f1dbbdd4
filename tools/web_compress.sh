#!/usr/bin/env bash
# Writes the compressed copies of a built web site's files that tools/web_serve.py sends to a
# browser that takes them: FILE.br (brotli) and FILE.gz (gzip), beside each file of a kind that
# compresses (pictures and sounds already are). A copy that would not be smaller is left out,
# and the copies of files gone or changed are made again.
#   tools/web_compress.sh SITE_DIR
set -euo pipefail
cd "$1"
find . -maxdepth 1 -type f \( -name '*.br' -o -name '*.gz' \) -delete
n=0
for f in $(find . -maxdepth 1 -type f \( -name '*.html' -o -name '*.js' -o -name '*.json' -o -name '*.wasm' \
             -o -name '*.webmanifest' -o -name '*.pack' -o -name '*.ttf' -o -name '*.svg' -o -name '*.txt' \) -printf '%f\n'); do
  size=$(stat -c %s "$f")
  [ "$size" -ge 512 ] || continue
  gzip -9 -n -c "$f" > "$f.gz"
  brotli -q 11 -c "$f" > "$f.br"
  for c in "$f.gz" "$f.br"; do
    [ "$(stat -c %s "$c")" -lt $((size * 95 / 100)) ] || rm "$c"
  done
  n=$((n + 1))
done
echo "web_compress.sh: $n files compressed in $1"
