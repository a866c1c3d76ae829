#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pellisand-batch keeps each input's metadata as it was: XMP (byte for
# byte), IPTC, EXIF with its colour space and interoperability, and a PNG's
# UTF-8 text. Inputs get their metadata from exiv2 and exiftool, and the
# results are read back with them.
set -u
batch=$(realpath "$1")
source "$(dirname "$0")/batch_test_helpers.sh"
enter_work_folder

value() { exiv2 -q -Pv -K "$2" "$1" 2>/dev/null; }  # file, Exiv2 key
xmp_packet() { exiftool -q -q -b -XMP "$1"; }

convert -seed 5 -size 120x80 plasma:fractal -depth 8 plain.png
convert plain.png -quality 90 plain.jpg
convert plain.png -compress zip plain.tif
mkdir tagged
for f in plain.jpg plain.png plain.tif; do
  cp "$f" "tagged/shoot.${f##*.}"
  exiv2 -M"set Xmp.xmp.Rating 4" -M"set Xmp.xmp.Label Red" -M"set Xmp.dc.subject Dunes" \
    -M"set Xmp.dc.title lang=x-default Sand at dusk" -M"set Iptc.Application2.Byline A. Name" \
    -M"set Exif.Image.Model Pell 1" -M"set Exif.Photo.ISOSpeedRatings 800" "tagged/shoot.${f##*.}"
done
# A camera JPEG in Adobe RGB: EXIF says "uncalibrated", the interoperability index R03.
cp plain.jpg tagged/adobe.jpg
exiv2 -M"set Exif.Photo.ColorSpace 65535" -M"set Exif.Iop.InteroperabilityIndex R03" tagged/adobe.jpg
# UTF-8 text in iTXt chunks, as photo tools write it.
cp plain.png tagged/text.png
exiftool -q -q -overwrite_original '-PNG:Title=Dünen bei Nacht ✓' '-PNG:Comment=Ünïcödé' tagged/text.png
# A PNG of linear light: gAMA 1 and its primaries in cHRM.
convert -seed 5 -size 60x40 plasma:fractal -depth 8 -set gamma 1.0 tagged/linear.png

run --gauss --sigma 4 -o out tagged plain.jpg plain.png plain.tif
check "metadata: every file written" test $status -eq 0

# --- XMP, IPTC and EXIF of JPEG, PNG and TIFF.
for f in shoot.jpg shoot.png shoot.tif; do
  check "$f: the XMP packet is kept byte for byte" cmp -s <(xmp_packet "tagged/$f") <(xmp_packet "out/$f")
  for key in Xmp.xmp.Rating Xmp.xmp.Label Xmp.dc.subject Xmp.dc.title; do
    check "$f: $key is kept" test "$(value "out/$f" $key)" = "$(value "tagged/$f" $key)" -a -n "$(value "tagged/$f" $key)"
  done
  check "$f: the IPTC By-line is there exactly once" test "$(value "out/$f" Iptc.Application2.Byline)" = "A. Name"
  check "$f: the EXIF ISO is kept" test "$(value "out/$f" Exif.Photo.ISOSpeedRatings)" = 800
  check "$f: the EXIF camera model is kept" test "$(value "out/$f" Exif.Image.Model)" = "Pell 1"
  check "$f: the pixels are those of a file without metadata" same_pixels "out/$f" "out/plain.${f##*.}"
done

# --- EXIF colour space and interoperability of an Adobe RGB JPEG.
check "Adobe RGB JPEG: ColorSpace stays uncalibrated (65535)" test "$(value out/adobe.jpg Exif.Photo.ColorSpace)" = 65535
check "Adobe RGB JPEG: InteropIndex stays R03" test "$(value out/adobe.jpg Exif.Iop.InteroperabilityIndex)" = R03

# --- A PNG's UTF-8 text stays UTF-8, in iTXt chunks.
check "PNG text: the UTF-8 title is kept" test "$(exiftool -q -q -b -PNG:Title out/text.png)" = "Dünen bei Nacht ✓"
check "PNG text: the UTF-8 comment is kept" test "$(exiftool -q -q -b -PNG:Comment out/text.png)" = "Ünïcödé"
check "PNG text: still iTXt chunks, no Latin-1 tEXt copy" test \
  "$(grep -ac 'iTXtTitle' out/text.png):$(grep -ac 'tEXtTitle' out/text.png)" = "1:0"
# --- A linear PNG's gamma and primaries stay with it.
check "PNG colour: the gamma of 1 is kept" test "$(exiftool -q -q -s3 -PNG:Gamma out/linear.png)" = 1
check "PNG colour: the primaries are kept" test \
  "$(exiftool -q -q -s3 -PNG:WhitePointX -PNG:RedX out/linear.png | paste -sd,)" = \
  "$(exiftool -q -q -s3 -PNG:WhitePointX -PNG:RedX tagged/linear.png | paste -sd,)"

# --- Files without metadata get none.
for f in plain.jpg plain.png plain.tif; do
  check "$f: no XMP is invented" test -z "$(xmp_packet "out/$f")"
  check "$f: no IPTC is invented" test -z "$(exiv2 -q -PI "out/$f" 2>/dev/null)"
done

echo "pellisand-batch metadata: $failures check(s) failed"
exit $((failures > 0))
