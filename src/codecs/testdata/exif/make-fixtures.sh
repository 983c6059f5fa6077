#!/usr/bin/env bash
# Makes the small EXIF fixture photos of this folder with ImageMagick, exiftool and exiv2:
#   src/codecs/testdata/exif/make-fixtures.sh [folder]   (default: this folder)
# The tools' versions are written into versions.txt beside them. See README.md for what each file holds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Photo-like tags of a small camera, written by exiftool; the byte order is set per file.
camera=(-Make=Canon "-Model=PowerShot S45" -Orientation#=6 -XResolution=180
  -YResolution=180 -ResolutionUnit#=2 "-Software=Firmware 1.00" "-ModifyDate=2005:06:07 08:09:10"
  -YCbCrPositioning#=1 -Copyright=Nobody -ExposureTime=1/60 -FNumber=2.8 -ExposureProgram#=2
  -ISO=100 -ExifVersion=0220 "-DateTimeOriginal=2005:06:07 08:09:10"
  "-CreateDate=2005:06:07 08:09:11" "-ComponentsConfiguration#=1 2 3 0" -CompressedBitsPerPixel=5
  -ShutterSpeedValue=1/128 -ApertureValue=2.8 -ExposureCompensation=-1/3 -MaxApertureValue=2.8
  -SubjectDistance=1.5 -MeteringMode#=5 -LightSource#=0 -Flash#=16 -FocalLength=5.8 -UserComment=hello
  -FlashpixVersion=0100 -ColorSpace#=1 -ExifImageWidth=16 -ExifImageHeight=12
  -FocalPlaneXResolution=8114.285 -FocalPlaneResolutionUnit#=2 -SensingMethod#=2 -FileSource#=3
  -SceneType#=1 -ExposureMode#=0 -WhiteBalance#=1 -DigitalZoomRatio=1 -Contrast#=0 -Saturation#=2
  -Sharpness#=1 -SubjectDistanceRange#=2 "-ReferenceBlackWhite=0 255 128 255 128 255"
  -BrightnessValue=-1.23 -SubSecTimeOriginal=42)
gps=(-GPSLatitude=48.8583 -GPSLatitudeRef=N -GPSLongitude=2.2945 -GPSLongitudeRef=E -GPSAltitude=35)
et() { exiftool -q -q -overwrite_original "$@"; }

convert -size 16x12 gradient:red-blue -quality 80 "$tmp/base.jpg"   # JFIF APP0 first
convert -size 8x6 xc:green -quality 80 "$tmp/thumb.jpg"

# Big-endian, the APP0 before the APP1, no thumbnail.
cp "$tmp/base.jpg" "$out/be-app0.jpg"
et -ExifByteOrder=MM "${camera[@]}" "$out/be-app0.jpg"

# Little-endian, the APP1 first (no APP0), a thumbnail in IFD1, a GPS directory.
cp "$tmp/base.jpg" "$out/le-thumb-gps.jpg"
et -JFIF:all= "$out/le-thumb-gps.jpg"
et -ExifByteOrder=II "${camera[@]}" "${gps[@]}" "-ThumbnailImage<=$tmp/thumb.jpg" "$out/le-thumb-gps.jpg"

# Big-endian, the APP1 first, a thumbnail and GPS, and a maker note (raw bytes, written by exiv2).
cp "$tmp/base.jpg" "$out/be-thumb-makernote.jpg"
et -JFIF:all= "$out/be-thumb-makernote.jpg"
et -ExifByteOrder=MM "${camera[@]}" "${gps[@]}" "-ThumbnailImage<=$tmp/thumb.jpg" "$out/be-thumb-makernote.jpg"
exiv2 -q -M"set Exif.Photo.MakerNote Undefined 81 118 10 0 1 2 200 65 66" "$out/be-thumb-makernote.jpg"

# Little-endian with the APP0 before the APP1, a maker note and GPS, no thumbnail.
cp "$tmp/base.jpg" "$out/le-app0-makernote.jpg"
et -ExifByteOrder=II "${camera[@]}" "${gps[@]}" "$out/le-app0-makernote.jpg"
exiv2 -q -M"set Exif.Photo.MakerNote Undefined 77 78 0 127 31 32 33" "$out/le-app0-makernote.jpg"

# EXIF without the capture date.
cp "$tmp/base.jpg" "$out/no-date.jpg"
et -ExifByteOrder=II "${camera[@]}" -DateTimeOriginal= "$out/no-date.jpg"

# IFD0 only: no Exif sub-directory at all.
cp "$tmp/base.jpg" "$out/ifd0-only.jpg"
et -ExifByteOrder=MM -Make=Canon "-Model=PowerShot S45" -Orientation#=1 "$out/ifd0-only.jpg"

# No EXIF block.
cp "$tmp/base.jpg" "$out/no-exif.jpg"

{
  echo "exiftool $(exiftool -ver)"
  exiv2 --version | head -1
  convert -version | head -1
} >"$out/versions.txt"
