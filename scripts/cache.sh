# scripts/cache.sh - sourced by the scripts that make something once for every clone on this
# machine (third-party libraries, Wine prefix templates): a folder under ~/.cache/cdstart named
# by a key over everything it is made from, made under a lock and moved into place whole, so
# that clones building at the same time make it once and never see half of it.

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/cdstart"

# cache_key WORD...: 16 hex digits over the words (contents of scripts, versions, flags).
cache_key() {
  printf '%s\n' "$@" | sha256sum | cut -c1-16
}

# package_versions PKG...: "name version" of each installed package, for a key.
package_versions() {
  dpkg-query -W -f='${Package} ${Version}\n' "$@" 2>/dev/null || true
}

# source_versions PKG: the versions of a Debian source package the archive lists, newest first.
source_versions() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -rV | uniq
}

# cache_make DIR MAKER [ARGS...]: unless DIR is complete, runs MAKER ARGS... with DIR.tmp as its
# last argument, under DIR.lock, and moves the result to DIR. The maker's output goes to DIR.log.
# The maker runs where errors do not end the shell: it returns non-zero on the first failure.
cache_make() {
  local dir=$1
  shift
  [ -f "$dir/.complete" ] && return 0
  mkdir -p "$(dirname "$dir")"
  (
    flock 9
    if [ ! -f "$dir/.complete" ]; then
      rm -rf "$dir.tmp" "$dir"
      mkdir -p "$dir.tmp"
      if ! "$@" "$dir.tmp" >"$dir.log" 2>&1; then
        rm -rf "$dir.tmp"
        echo "$(basename "$0"): making $dir failed (see $dir.log)" >&2
        exit 1
      fi
      touch "$dir.tmp/.complete"
      mv "$dir.tmp" "$dir"
    fi
  ) 9>"$dir.lock"
}

# cache_source PKG: the unpacked source of the Debian source package PKG, fetched once with
# apt-get source (the newest version the mirror still holds: a security update's source may be
# gone). Prints its folder.
cache_source() {
  local pkg=$1 newest dir
  newest=$(source_versions "$pkg" | head -n 1)
  [ -n "$newest" ] || { echo "$(basename "$0"): no source package $pkg (deb-src entries missing?)" >&2; return 1; }
  dir="$cache_root/src-$pkg-${newest//:/_}"
  cache_make "$dir" fetch_source "$pkg" || return 1
  ls -d "$dir"/*/ | head -n 1
}

fetch_source() {
  local pkg=$1 out=$2 v
  for v in $(source_versions "$pkg"); do
    if (cd "$out" && apt-get source -q "$pkg=$v"); then
      return 0
    fi
    rm -rf "${out:?}"/*
  done
  return 1
}
