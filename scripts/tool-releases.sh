#!/usr/bin/env bash
# Prints on one line the release of each outside tool the tests compare our files with, so that a
# test that fails after a tool changed is read at once: the Debian package that holds the tool found
# on PATH and its version, or, for a tool of no package, its path and its own version line (with the
# version of the package the set-up installs for it). With tool names as arguments, only those.
set -uo pipefail

# tool, the package scripts/setup.sh installs for it, and the tool's own version option
tools=(
  "convert imagemagick -version"
  "identify imagemagick -version"
  "compare imagemagick -version"
  "icotool icoutils --version"
  "wrestool icoutils --version"
  "gifsicle gifsicle --version"
  "giftext giflib-tools -h"
  "exiftool libimage-exiftool-perl -ver"
  "exiv2 exiv2 --version"
  "djpeg libjpeg-turbo-progs -version"
  "cjpeg libjpeg-turbo-progs -version"
  "ffmpeg ffmpeg -version"
  "ffprobe ffmpeg -version"
  "tiffcp libtiff-tools -h"
  "tiffinfo libtiff-tools -h"
  "pngcheck pngcheck -h"
  "pdftoppm poppler-utils -v"
)

package_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null
}

release() {
  local tool=$1 package=$2 option=$3 path real owner line
  if ! path=$(command -v "$tool" 2>/dev/null); then
    echo "$tool missing"
    return
  fi
  real=$(readlink -f "$path")
  owner=$(dpkg-query -S "$real" 2>/dev/null | head -n 1 | sed 's/: .*//; s/:[^:]*$//')
  if [ -n "$owner" ]; then
    echo "$tool $owner $(package_version "$owner")"
    return
  fi
  line=$(timeout 10 "$path" "$option" </dev/null 2>&1 | grep -m 1 -v '^[[:space:]]*$')
  local installed=""
  if [ -n "$package" ]; then
    installed=$(package_version "$package")
  fi
  echo "$tool ${line:-(no version)} ($path, of no package${installed:+; $package $installed installed})"
}

join() {
  local first=$1 part
  shift
  printf '%s' "$first"
  for part in "$@"; do
    printf '; %s' "$part"
  done
  echo
}

out=()
if [ $# -eq 0 ]; then
  for entry in "${tools[@]}"; do
    read -r tool package option <<<"$entry"
    out+=("$(release "$tool" "$package" "$option")")
  done
  join "Outside tools: ${out[0]}" "${out[@]:1}"
  exit 0
fi
for tool in "$@"; do
  package="" option="--version"
  for entry in "${tools[@]}"; do
    read -r t p o <<<"$entry"
    if [ "$t" = "$tool" ]; then
      package=$p option=$o
    fi
  done
  out+=("$(release "$tool" "$package" "$option")")
done
join "${out[@]}"
