#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: installs only what is missing and runs apt-get update only when it must install.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  zlib1g-dev libjpeg-dev libtiff-dev libgif-dev libpng-dev libfreeimage-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang
  xvfb xauth xdotool xclip x11-utils openbox fonts-dejavu-core fonts-liberation2 fonts-noto-cjk
  imagemagick icoutils gifsicle libtiff-tools giflib-tools pngcheck libjpeg-turbo-progs
  libimage-exiftool-perl exiv2
  poppler-utils
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 python3-pefile
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
