#!/usr/bin/env bash
# Writes the service worker of a built web site: the list of every file in it with the SHA-256 of
# its contents, and a version made from them, so a new build is a new worker that replaces the
# offline copy. (The compressed copies FILE.br and FILE.gz are the server's business.)
#   tools/web_sw.sh SITE_DIR
set -euo pipefail
template="$(cd "$(dirname "$0")/.." && pwd)/web/sw.js"
cd "$1"
files=$(find . -maxdepth 1 -type f ! -name sw.js ! -name version.json ! -name '*.br' ! -name '*.gz' -printf '%f\n' | LC_ALL=C sort)
sums=$(sha256sum $files)
version=$(echo "$sums" | sha256sum | cut -c1-16)
# The page itself is kept as "./", the address it is opened at.
list=$(echo "$sums" | awk '{ name = $2 == "index.html" ? "./" : $2; printf "[\"%s\",\"%s\"],", name, $1 }')
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[${list%,}]|" "$template" > sw.js
printf '{"version": "%s"}\n' "$version" > version.json
echo "web_sw.sh: $(echo "$files" | wc -l) files in $1, version $version"
