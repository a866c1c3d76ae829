#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pellisand-batch --gimp against the built-in engine, in the real GIMP 2.10
# or GIMP 3 (3.0 and 3.2 alike): the same samples for each method, with and
# without masks, for 8- and 16-bit PNGs, float TIFFs and awkward names; a
# JPEG at its own quality; the selected layer of a two-layer XCF processed,
# the other kept; failures that name the user's file and GIMP's reason.
#   batch_gimp_route_test.sh GIMP_MAJOR PLUGIN PELLISAND_BATCH IMAGE_SAMPLES
set -u
major=$1
plugin=$(realpath "$2")
batch=$(realpath "$3")
samples=$(realpath "$4")
if [[ $major == 3 ]]; then
  console=$(bash "$(dirname "$0")/../../tools/gimp3-console.sh") || exit 1
else
  console=$(command -v gimp-console-2.10 || command -v gimp-console) || exit 1
fi
source "$(dirname "$0")/batch_test_helpers.sh"
enter_work_folder

# A private profile with the plug-in where that GIMP reads it.
if [[ $major == 3 ]]; then
  export GIMP3_DIRECTORY="$work/profile"
  mkdir -p "$GIMP3_DIRECTORY/plug-ins/pellisand" && cp "$plugin" "$GIMP3_DIRECTORY/plug-ins/pellisand/"
else
  export GIMP2_DIRECTORY="$work/profile"
  mkdir -p "$GIMP2_DIRECTORY"/{plug-ins,gradients,patterns,brushes,palettes,fonts}
  cp "$plugin" "$GIMP2_DIRECTORY/plug-ins/"
fi
gimp_batch() {  # one Script-Fu command in a GIMP of its own
  "$console" -i -d -f --batch-interpreter=plug-in-script-fu-eval -b "$1" -b '(gimp-quit 0)' >>gimp-helper.log 2>&1
}

convert -seed 4 -size 48x32 plasma:fractal -depth 8 rgb.png
convert -seed 5 -size 48x32 plasma:fractal -depth 8 rgb2.png
convert rgb.png -alpha set -channel A -fx 'i/w' +channel -depth 8 PNG32:rgba.png
convert rgb.png -colorspace gray -depth 8 gray.png
convert rgb.png -colorspace gray -alpha set -channel A -fx 'j/h' +channel -depth 8 PNG:graya.png
convert rgb.png -depth 16 PNG48:deep.png
# Every 16-bit value, not only the 257 multiples an 8-bit image widens to,
# and enough of them that a level read one float step off changes a result.
convert -seed 6 -size 256x192 plasma:fractal -depth 16 PNG48:deep16.png
convert rgb.png -quality 63 photo.jpg
convert -seed 9 -size 20x50 plasma:fractal -depth 8 template.png
# Float files, with levels below 0 and above 1, and the alpha unassociated
# as GIMP keeps it: GIMP would unmultiply an associated one.
"$samples" make float.tif 48 32 3 float 1
"$samples" make floata.tif 48 32 4 float 2
"$samples" make greyf.tif 48 32 1 float 3
same_samples() { cmp -s <("$samples" print "$1") <("$samples" print "$2"); }

# GIMP stores masks in linear light, so the masks hold only byte values
# that come back unchanged from it.
survivors=$(awk 'function lin(v) { return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
  function srgb(l) { return l <= 0.0031308 ? l * 12.92 : 1.055 * l ^ (1 / 2.4) - 0.055 }
  function rnd(x) { return int(x + 0.5) }
  BEGIN { for (v = 0; v < 256; v++) if (rnd(srgb(rnd(lin(v / 255) * 255) / 255) * 255) == v) printf "%d ", v }')
read -r -a levels <<<"$survivors"
mask_file() {  # width height file: the survivors spread over the image
  local w=$1 h=$2 x y bytes=""
  for ((y = 0; y < h; y++)); do for ((x = 0; x < w; x++)); do
    bytes+=$(printf '\\x%02x' "${levels[$(((x * (${#levels[@]} - 1) / (w - 1) + 7 * y) % ${#levels[@]}))]}")
  done; done
  { printf 'P5\n%d %d\n255\n' "$w" "$h"; printf '%b' "$bytes"; } >"$3.pgm"
  convert "$3.pgm" -depth 8 "$3"
}
mask_file 48 32 mask.png
mask_file 20 50 tmask.png
check "the masks use many levels" test "${#levels[@]}" -gt 150

mkdir gimp-in && cp rgb.png rgba.png gray.png graya.png deep.png deep16.png float.tif floata.tif greyf.tif gimp-in/
for name in 'quote "q" '\''s'\'' and spaces.png' '-dash.png' '$(touch pwned).png'; do cp rgb2.png "gimp-in/$name"; done
cp rgb2.png "gimp-in/new"$'\n'"line.png" && echo 'not an image' >'gimp-in/batch command executed successfully.png'
cases=("--gauss --sigma 3" "--gauss --sigma 3 --mask mask.png"
  "--polynome --samples 500" "--polynome --samples 500 --mask mask.png"
  "--color template.png --blur --sigma 1.5" "--color template.png --blur --sigma 1.5 --mask mask.png --template-mask tmask.png")
for i in "${!cases[@]}"; do
  read -r -a settings <<<"${cases[$i]}"
  # GIMP loads and saves each file in about a second: every kind and the
  # awkward names once, a few files for the other cases. GIMP keeps the
  # mask of a 16-bit or float layer at that precision in linear light, and
  # the plug-in weighs it by those levels, so masks go with 8-bit files.
  inputs=(gimp-in/rgb.png gimp-in/rgba.png gimp-in/deep.png gimp-in/deep16.png gimp-in/floata.tif)
  [[ ${cases[$i]} == *--mask* ]] && inputs=(gimp-in/rgb.png gimp-in/rgba.png)
  [[ $i == 0 ]] && inputs=(gimp-in)
  [[ ${settings[0]} == --color ]] && inputs=(gimp-in/rgb.png "gimp-in/new"$'\n'"line.png" gimp-in/float.tif)
  [[ ${settings[0]} == --color && ${cases[$i]} == *--mask* ]] && inputs=(gimp-in/rgb.png "gimp-in/new"$'\n'"line.png")
  run --gimp "${settings[@]}" -o "gimp-$i" "${inputs[@]}"
  gimp_status[$i]=$status
  cp log "gimp-$i.log"
  run "${settings[@]}" -o "builtin-$i" "${inputs[@]}"
  check "GIMP and built-in end alike (${cases[$i]})" test "${gimp_status[$i]}" -eq $status
  for f in "builtin-$i"/*; do
    check "GIMP's samples, bit for bit (${cases[$i]}): ${f#*/}" same_samples "gimp-$i/${f#*/}" "$f"
  done
done
check "GIMP $major runs the route" grep -q "written to gimp-1, 0 failed" gimp-1.log
check "a GIMP run with a file that cannot load exits 1" test "${gimp_status[0]}" -eq 1
check "the file named like GIMP's success message fails, by its name" \
  grep -aq 'failed: gimp-in/batch command executed successfully.png: ' gimp-0.log
check "a failure names no file of the tool's own" bash -c '! grep -aq "pellisand-batch-\|batch.scm\|in-[0-9]" gimp-0.log'
check "no command in a name ran" test ! -e pwned -a ! -e gimp-in/pwned -a ! -e gimp-0/pwned
check "GIMP results keep the input's channels" test "$(identify -format '%[channels]' gimp-0/graya.png)" = \
  "$(identify -format '%[channels]' graya.png)"
check "a 16-bit PNG stays 16-bit" test "$(identify -format %z gimp-0/deep.png)" = 16
check "a float TIFF stays float" test "$("$samples" type gimp-0/floata.tif)" = float
check "no temporary file is left by GIMP" no_temporaries gimp-0

run --gimp --gauss --sigma 3 -o gimp-jpeg photo.jpg
check "a JPEG through GIMP is written" test $status -eq 0 -a -s gimp-jpeg/photo.jpg
check "a JPEG through GIMP keeps its quality" test "$(identify -format %Q gimp-jpeg/photo.jpg)" = 63

# Two layers in an XCF, the lower one selected: it alone is processed.
if [[ $major == 3 ]]; then
  gimp_batch '(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE "rgb.png")))
                     (lower (vector-ref (car (gimp-image-get-layers img)) 0))
                     (upper (car (gimp-file-load-layer RUN-NONINTERACTIVE img "rgb2.png"))))
                (gimp-image-insert-layer img upper 0 0)
                (gimp-image-set-selected-layers img (vector lower))
                (gimp-file-save RUN-NONINTERACTIVE img "layers.xcf")
                (gimp-image-delete img))'
else
  gimp_batch '(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE "rgb.png" "rgb.png")))
                     (lower (car (gimp-image-get-active-layer img)))
                     (upper (car (gimp-file-load-layer RUN-NONINTERACTIVE img "rgb2.png"))))
                (gimp-image-insert-layer img upper 0 0)
                (gimp-image-set-active-layer img lower)
                (gimp-file-save RUN-NONINTERACTIVE img lower "layers.xcf" "layers.xcf")
                (gimp-image-delete img))'
fi
run --gimp --gauss --sigma 3 -o gimp-xcf layers.xcf
check "an XCF through GIMP is written" test $status -eq 0 -a -s gimp-xcf/layers.xcf
# Each layer of the result, top first, as a PNG of its own.
if [[ $major == 3 ]]; then
  gimp_batch '(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE "gimp-xcf/layers.xcf")))
                     (layers (car (gimp-image-get-layers img))))
                (for-each (lambda (i name)
                  (let* ((one (car (gimp-image-new 48 32 RGB)))
                         (copy (car (gimp-layer-new-from-drawable (vector-ref layers i) one))))
                    (gimp-image-insert-layer one copy 0 0)
                    (gimp-file-save RUN-NONINTERACTIVE one name)
                    (gimp-image-delete one)))
                  (list 0 1) (list "xcf-upper.png" "xcf-lower.png"))
                (gimp-image-delete img))'
else
  gimp_batch '(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE "gimp-xcf/layers.xcf" "gimp-xcf/layers.xcf")))
                     (layers (cadr (gimp-image-get-layers img))))
                (for-each (lambda (i name)
                  (let* ((one (car (gimp-image-new 48 32 RGB)))
                         (copy (car (gimp-layer-new-from-drawable (vector-ref layers i) one))))
                    (gimp-image-insert-layer one copy 0 0)
                    (gimp-file-save RUN-NONINTERACTIVE one copy name name)
                    (gimp-image-delete one)))
                  (list 0 1) (list "xcf-upper.png" "xcf-lower.png"))
                (gimp-image-delete img))'
fi
run --gauss --sigma 3 -o builtin-xcf rgb.png
check "the XCF's selected layer is processed as the built-in engine does" same_pixels xcf-lower.png builtin-xcf/rgb.png
check "the XCF's other layer is kept" same_pixels xcf-upper.png rgb2.png

# A stop while GIMP works: GIMP and its plug-ins end, nothing half-done stays.
mkdir gimp-many && for i in $(seq 1 12); do cp rgb.png "gimp-many/$i.png"; done
"$batch" --gimp --gauss --sigma 3 -o gimp-stopped gimp-many >stop.log 2>&1 &
tool=$!
for ((waited = 0; waited < 600; waited++)); do grep -q '\[1/12\]' stop.log && break; sleep 0.1; done
kill -TERM "$tool"
wait "$tool"
stopped=$?
check "a stopped GIMP run exits 128 + SIGTERM" test $stopped -eq 143
check "a stopped GIMP run says so" grep -q 'stopped by signal 15' stop.log
check "a stopped GIMP run leaves no temporary" no_temporaries gimp-stopped
no_gimp_left() {  # no GIMP or plug-in process started from this test's folder
  local p
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/cwd" 2>/dev/null) == "$work" ]] && grep -qE '^(gimp|script-fu|pellisand$)' "$p/comm" 2>/dev/null && return 1
  done
  return 0
}
check "a stopped GIMP run leaves no GIMP running" no_gimp_left

echo "batch_gimp_route_test (GIMP $major): $failures check(s) failed"
exit $((failures > 0))
