#!/usr/bin/env bash
# Fetches Debian source packages with `apt-get source` and unpacks each (its Debian patches
# applied) into FOLDER/PACKAGE, with the version beside it in FOLDER/PACKAGE.version. A package
# already there is left alone. Nothing of them is kept in the repository.
# Usage: tools/fetch_sources.sh FOLDER PACKAGE...
#
# The machine's apt lists only binary packages, so this uses its own apt state (lists, cache,
# source list) under FOLDER/.apt: the same archive and suites as the machine's Debian entries,
# as deb-src. The machine's apt configuration and state are never touched, and no root is needed.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: tools/fetch_sources.sh FOLDER PACKAGE..." >&2; exit 2; }
dest="$(realpath -m "$1")"
shift
missing=()
for p in "$@"; do
  [ -f "$dest/$p.version" ] && [ -d "$dest/$p" ] || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
command -v dpkg-source >/dev/null || { echo "fetch_sources: dpkg-source is missing (Debian's dpkg-dev)" >&2; exit 1; }

# The machine's Debian entries (those signed with Debian's archive key), as deb-src: deb822
# stanzas, then one-line entries.
debian_stanzas() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         /Signed-By:[^\n]*debian-archive-keyring/ && /Types:[^\n]*deb/ {
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^Types:/) print "Types: deb-src"; else if ($i !~ /^#/) print $i
           }
           print ""
         }' "$f"
  done
}
debian_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb\s.*debian-archive-keyring' "$f" | sed -E 's/^deb(\s)/deb-src\1/' || true
  done
}

apt_dir="$dest/.apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
debian_stanzas >"$apt_dir/parts/debian.sources"
debian_lines >"$apt_dir/parts/debian.list"
if [ ! -s "$apt_dir/parts/debian.sources" ] && [ ! -s "$apt_dir/parts/debian.list" ]; then
  echo "fetch_sources: no Debian archive (signed with debian-archive-keyring) in the apt sources" >&2
  exit 1
fi
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt_dir/parts";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir";
Dir::Cache::archives "$apt_dir/archives";
Debug::NoLocking "true";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
echo "fetch_sources: fetching the source lists"
apt-get update -q >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }

work="$(mktemp -d "$dest/.unpack.XXXXXX")"
trap 'rm -rf "$work"' EXIT
for p in "${missing[@]}"; do
  echo "fetch_sources: $p"
  (cd "$work" && apt-get source -q "$p" >"$work/$p.log" 2>&1) || { cat "$work/$p.log" >&2; exit 1; }
  version="$(sed -nE "s/^Version: (.*)/\1/p" "$work/${p}_"*.dsc | head -1)"
  unpacked="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$p-*" | head -1)"
  [ -n "$version" ] && [ -d "$unpacked" ] || { echo "fetch_sources: $p did not unpack" >&2; exit 1; }
  rm -rf "${dest:?}/$p"
  mv "$unpacked" "$dest/$p"
  echo "$version" >"$dest/$p.version"
  rm -f "$work/${p}_"*
done
