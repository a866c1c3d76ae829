#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pellisand-batch end to end: the built-in engine on files of every kind and
# awkward name, the refusals that keep inputs safe and exit statuses. The
# --gimp route has a test of its own (batch_gimp_route_test.sh).
set -u
batch=$(realpath "$1")
source "$(dirname "$0")/batch_test_helpers.sh"
enter_work_folder

convert -seed 4 -size 48x32 plasma:fractal -depth 8 rgb.png
convert -seed 5 -size 48x32 plasma:fractal -depth 8 rgb2.png
convert rgb.png -alpha set -channel A -fx 'i/w' +channel -depth 8 PNG32:rgba.png
convert rgb.png -colorspace gray -depth 8 gray.png
convert rgb.png -colorspace gray -alpha set -channel A -fx 'j/h' +channel -depth 8 PNG:graya.png
convert -seed 9 -size 20x50 plasma:fractal -depth 8 template.png

# Names with every kind of awkward byte, as files and inside a folder.
names=('quote "q" '\''s'\''.png' 'back\slash.png' '(paren).png' 'semi;colon.png' '$(touch pwned).png'
  $'new\nline.png' $'tab\there.png' 'non-ascii é漢.png' $'byte \xff.png' '-dash.png'
  'batch command executed successfully.png')
mkdir names
for n in "${names[@]}"; do cp rgb.png "names/$n"; done
run --gauss --sigma 4 -o out -- "${names[@]/#/names/}"
check "awkward names: all written" test $status -eq 0
for n in "${names[@]}"; do
  check "awkward name written: $n" test -s "out/$n"
done
check "no command in a name ran" test ! -e pwned -a ! -e 'names/pwned' -a ! -e out/pwned
check "the result differs from the input" differs rgb.png "out/(paren).png"
check "plain lines name each file" grep -q '\[11/11\]' log
check "the summary counts the files" grep -q '11 file(s) written to out, 0 failed' log

# Every kind of file keeps its kind.
convert rgb.png -quality 50 q50.jpg
convert rgb.png -quality 95 q95.jpg
convert rgb.png -depth 16 PNG48:deep.png
convert rgb.png -depth 16 deep.tif
convert rgb.png -depth 32 -define quantum:format=floating-point float.tif
mkdir kinds
cp rgb.png rgba.png gray.png graya.png q50.jpg q95.jpg deep.png deep.tif float.tif kinds/
run --gauss --sigma 4 -o kinds-out kinds
check "a folder of every kind: all written" test $status -eq 0
for f in rgb.png rgba.png gray.png graya.png q50.jpg deep.png deep.tif float.tif; do
  check "$f keeps format, depth and channels" test "$(identify -format '%m %z %[channels]' "kinds/$f")" = \
    "$(identify -format '%m %z %[channels]' "kinds-out/$f")"
done
check "JPEG quality 50 is kept" test "$(identify -format %Q kinds-out/q50.jpg)" = 50
check "JPEG quality 95 is kept" test "$(identify -format %Q kinds-out/q95.jpg)" = 95
run --gauss --sigma 4 --png-compression 0 -o stored kinds/deep.png
check "--png-compression 0: the same 16-bit pixels" same_pixels stored/deep.png kinds-out/deep.png
check "--png-compression 0: stored larger" test "$(stat -c %s stored/deep.png)" -gt "$(stat -c %s kinds-out/deep.png)"
run --gauss --sigma 4 --png-compression 9 -o level9 kinds/deep.png kinds/rgba.png
check "--png-compression 9: the same 16-bit pixels as fast" same_pixels level9/deep.png kinds-out/deep.png
check "--png-compression 9: the same 8-bit pixels and alpha as fast" same_pixels level9/rgba.png kinds-out/rgba.png
check "fast and level 9 are other encodings" bash -c '! cmp -s level9/deep.png kinds-out/deep.png'
check "a 16-bit result is not 8 bits widened" bash -c \
  "convert kinds-out/deep.png -depth 16 gray:- | od -An -tu2 -v | tr -s ' ' '\n' | awk 'NF && \$1 % 257 { n++ } END { exit !(n > 0) }'"

# Folders: only their files, unless --recursive.
mkdir -p tree/sub && cp rgb.png tree/top.png && cp rgb.png tree/sub/below.png
run --gauss -o tree-out tree
check "a folder without --recursive: its own files" test -s tree-out/top.png -a ! -e tree-out/below.png
run --gauss --recursive --keep-paths -o tree-out2 tree
check "--recursive --keep-paths keeps the folders" test -s tree-out2/tree/top.png -a -s tree-out2/tree/sub/below.png

# Nothing is written over what must survive.
cp rgb.png keep.png && cp rgb.png keep-original.png
mkdir -p linked hard
ln -s "$work/keep.png" linked/keep.png
ln keep.png hard/keep.png
for folder in linked hard .; do
  run --gauss -o "$folder" keep.png
  check "a target that is the input ($folder) is refused" test $status -eq 2
  check "the refusal says why ($folder)" grep -q 'same file as an input' log
done
check "the input survives every refusal" cmp -s keep.png keep-original.png
mkdir -p a b && cp rgb.png a/x.png && cp rgb2.png b/x.png
run --gauss -o coll a/x.png b/x.png
check "two inputs for one target are refused" test $status -eq 2
check "the refusal names both" grep -q 'a/x.png and b/x.png would both be written' log
check "nothing was written before the refusal" test ! -e coll
run --gauss --keep-paths -o coll a/x.png b/x.png
check "--keep-paths writes both" test $status -eq 0 -a -s coll/a/x.png -a -s coll/b/x.png
mkdir to-template && ln -s "$work/template.png" to-template/rgb.png && cp template.png template-original.png
run --color template.png -o to-template rgb.png
check "a target that is the template is refused" test $status -eq 2
check "the template survives" cmp -s template.png template-original.png

# A bad file among good ones; the exit status of each kind of run.
mkdir mixed && cp rgb.png mixed/1-good.png && echo 'not an image' >mixed/2-bad.png && cp rgb2.png mixed/3-good.png
run --gauss -o mixed-out mixed missing.png
check "a bad file fails the run with status 1" test $status -eq 1
check "the good files around it are written" test -s mixed-out/1-good.png -a -s mixed-out/3-good.png
check "the summary gives each failure's reason" grep -aq 'failed: mixed/2-bad.png: ' log
check "a missing input is reported" grep -q 'failed: missing.png: cannot read' log
check "no temporary file is left" no_temporaries mixed-out
run --polynome --degree-x 9 -o x rgb.png
check "--degree-x 9 is refused with status 2" test $status -eq 2
run --color rgba.png -o x rgb.png
check "a template of another channel count fails the file" grep -q '4 channels per pixel but the layer has 3' log
run --gauss --sigma 4 --mask gray.png -o masked rgb.png
check "a mask file is applied" bash -c 'test $0 -eq 0 && ! cmp -s <(convert masked/rgb.png rgba:-) <(convert out/"(paren).png" rgba:-)' $status

# Settings files: what one command line saves, another runs with, under
# its own options; a bad file runs nothing.
run --gauss --sigma 4 --divide --strength 60 --save-settings look.pellisand
check "--save-settings alone: status 0" test $status -eq 0
check "--save-settings alone writes the file" grep -qx 'correction = divide' look.pellisand
run --gauss --sigma 4 --divide --strength 60 -o by-options rgb.png
run --settings look.pellisand -o by-file rgb.png
check "a saved file gives the run of its options" cmp -s by-options/rgb.png by-file/rgb.png
run --settings look.pellisand --save-settings again.pellisand --xsigma 6 -o by-both rgb.png
check "--save-settings with files runs them too" test $status -eq 0 -a -s by-both/rgb.png
run --gauss --xsigma 6 --ysigma 4 --divide --strength 60 -o by-options-6 rgb.png
check "the command line wins over the file" cmp -s by-options-6/rgb.png by-both/rgb.png
check "the saved file is the run's, the option's value in it" grep -qx 'xsigma = 6' again.pellisand
printf 'method = gauss\nstrength = 160\n' >bad.pellisand
run --settings bad.pellisand -o by-bad rgb.png
check "a bad settings file: status 2" test $status -eq 2
check "a bad settings file is named by line and key" \
  grep -qF 'pellisand-batch: bad.pellisand, line 2: strength needs a number 0 to 100' log
check "a bad settings file runs nothing" test ! -e by-bad
cp rgb.png picture.pellisand
run --settings picture.pellisand -o by-picture rgb.png
check "a picture as settings file is not text" grep -qF 'picture.pellisand, line 1: not a text file' log

echo "pellisand-batch: $failures check(s) failed"
exit $((failures > 0))
