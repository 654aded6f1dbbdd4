#!/usr/bin/env bash
# Writes the service worker of a built web site: the list of every file in it and a version
# made from their contents, so a new build is a new worker that replaces the offline copy.
#   tools/web_sw.sh SITE_DIR
set -euo pipefail
template="$(cd "$(dirname "$0")/.." && pwd)/web/sw.js"
cd "$1"
files=$(find . -maxdepth 1 -type f ! -name sw.js ! -name version.json -printf '%f\n' | LC_ALL=C sort)
version=$(cat $files | sha256sum | cut -c1-16)
list=$(printf '"./",'; for f in $files; do printf '"%s",' "$f"; done)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[${list%,}]|" "$template" > sw.js
printf '{"version": "%s"}\n' "$version" > version.json
echo "web_sw.sh: $(echo "$files" | wc -l) files in $1, version $version"
