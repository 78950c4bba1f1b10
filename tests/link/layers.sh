#!/usr/bin/env bash
# tests/link/layers.sh NM LAYER... - reads the built static libraries, the top layer first (a
# layer of several libraries, never linked together, lists them with commas). Fails when a
# library refers to a symbol that a library of a higher layer defines, naming each reference,
# and when a layer refers to nothing of the layer below it, which would mean that these
# readings do not see the references at all.
set -euo pipefail
nm=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Strong global definitions only: an inline function or a template is defined weakly in every
# library that uses it.
defined() { "$nm" -g --defined-only "$1" | awk 'NF == 3 && $2 ~ /^[TDRBS]$/ { print $3 }' | sort -u; }
undefined() { "$nm" -u "$1" | awk '$1 == "U" { print $2 }' | sort -u; }

layers=("$@")
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  IFS=, read -ra libs <<<"${layers[i]}"
  : >"$tmp/defined.$i"
  for lib in "${libs[@]}"; do
    defined "$lib" >"$tmp/one"
    [ -s "$tmp/one" ] || { echo "no symbols defined in $lib" >&2; status=1; }
    sort -u "$tmp/one" "$tmp/defined.$i" -o "$tmp/defined.$i"
    undefined "$lib" >"$tmp/undefined.$i.${lib//\//_}"
  done
done

for ((low = 1; low < ${#layers[@]}; low++)); do
  IFS=, read -ra libs <<<"${layers[low]}"
  for lib in "${libs[@]}"; do
    refs="$tmp/undefined.$low.${lib//\//_}"
    for ((high = 0; high < low; high++)); do
      comm -12 "$refs" "$tmp/defined.$high" >"$tmp/up"
      if [ -s "$tmp/up" ]; then
        echo "$(basename "$lib") refers up to ${layers[high]}:" >&2
        c++filt <"$tmp/up" | sed 's/^/  /' >&2
        status=1
      fi
    done
  done
done

for ((high = 0; high + 1 < ${#layers[@]}; high++)); do
  IFS=, read -ra libs <<<"${layers[high]}"
  for lib in "${libs[@]}"; do
    if [ -z "$(comm -12 "$tmp/undefined.$high.${lib//\//_}" "$tmp/defined.$((high + 1))")" ]; then
      echo "$(basename "$lib") uses nothing of ${layers[high + 1]}" >&2
      status=1
    fi
  done
done
exit $status
