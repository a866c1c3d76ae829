#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pellisand-batch against the files and situations of real runs: full
# disks, cut and huge files, links, interruptions, stale temporaries, empty
# runs and option values, colour models and lossless formats. Each case
# checks the exit status, the message by name, and that nothing incomplete
# is left under a result's name or as a temporary.
set -u
batch=$(realpath "$1")
checks=$(realpath "$(dirname "$0")/checks.sh")
work=$(mktemp -d)
cleanup() {
  mountpoint -q "$work/full" 2>/dev/null && umount "$work/full"
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

source "$checks"
run() {  # the tool with a time limit (a hung worker fails the case), its status and messages kept
  timeout 120 "$batch" "$@" >log 2>&1
  status=$?
}
says() { grep -aqF -- "$1" log; }
no_temporaries() { [[ -z $(find "$1" -name '.pellisand-*' 2>/dev/null) ]]; }
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
be32() { printf "\\x$(printf %02x $(($1 >> 24 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))"; printf "\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 & 255)))"; }
crc32() { gzip -c | tail -c 8 | head -c 4 | od -An -tu4 | tr -d ' '; }  # of stdin, from gzip's trailer

# An uncompressed RGB TIFF with its directory before the strips, as cameras
# write them: cut short, it still opens, and only the strips are missing.
camera_tiff() {  # file width height
  local w=$2 h=$3 rows=8 strips i
  strips=$(((h + rows - 1) / rows))
  local data=$((8 + 2 + 10 * 12 + 4 + 6 + 8 * strips))
  {
    printf 'II*\0'; le32 8; le16 10
    for entry in "256 4 1 $w" "257 4 1 $h" "258 3 3 $((8 + 2 + 120 + 4))" "259 3 1 1" "262 3 1 2" \
      "273 4 $strips $((8 + 2 + 120 + 4 + 6))" "277 3 1 3" "278 4 1 $rows" \
      "279 4 $strips $((8 + 2 + 120 + 4 + 6 + 4 * strips))" "284 3 1 1"; do
      read -r tag type count value <<<"$entry"
      le16 "$tag"; le16 "$type"; le32 "$count"
      if [[ $type == 3 && $count == 1 ]]; then le16 "$value"; le16 0; else le32 "$value"; fi
    done
    le32 0; le16 8; le16 8; le16 8
    for ((i = 0; i < strips; i++)); do le32 $((data + i * rows * w * 3)); done
    for ((i = 0; i < strips; i++)); do le32 $((rows * w * 3)); done
    head -c $((w * h * 3)) /dev/urandom
  } >"$1"
}
# A grey float TIFF whose pixel 5 is NaN and pixel 9 is +Inf, the others
# finite levels between 0.25 and 0.75.
float_tiff() {  # file width height
  local w=$2 h=$3 i
  {
    printf 'II*\0'; le32 8; le16 9
    for entry in "256 4 1 $w" "257 4 1 $h" "258 3 1 32" "259 3 1 1" "262 3 1 1" "273 4 1 122" "277 3 1 1" \
      "279 4 1 $((w * h * 4))" "339 3 1 3"; do
      read -r tag type count value <<<"$entry"
      le16 "$tag"; le16 "$type"; le32 "$count"
      if [[ $type == 3 ]]; then le16 "$value"; le16 0; else le32 "$value"; fi
    done
    le32 0
    for ((i = 0; i < w * h; i++)); do
      if ((i == 5)); then le32 $((0x7fc00000)); elif ((i == 9)); then le32 $((0x7f800000))
      else le32 $((0x3e800000 + (i * 7919 % 97) * 0x20000)); fi
    done
  } >"$1"
}
bytes_of() { od -An -tx1 -v "$1" | tr -s ' ' '\n' | awk 'NF' | paste -sd' '; }
cut_half() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$2"; }

convert -seed 4 -size 48x32 plasma:fractal -depth 8 small.png
convert -seed 5 -size 300x200 plasma:fractal -depth 8 photo.png

# --- A full disk: each file that does not fit fails with the system's
# reason, nothing is left under its name, the JPEG's worker ends.
mkdir full
if mount -t tmpfs -o size=200k tmpfs full 2>/dev/null; then
  convert -size 600x600 xc: +noise Random -depth 8 noise.png
  convert -size 600x600 xc: +noise Random -quality 95 noise.jpg
  convert -size 300x300 xc: +noise Random -depth 16 noise.tif
  run --gauss --sigma 8 -o full small.png noise.png noise.jpg noise.tif
  check "full disk: the run ends with status 1" test $status -eq 1
  for f in noise.png noise.jpg noise.tif; do
    check "full disk: $f fails with the system's reason" says "FAILED $f: cannot write the result: No space left on device"
    check "full disk: nothing under $f's name" test ! -e "full/$f"
  done
  check "full disk: no temporary is left" no_temporaries full
  check "full disk: the summary counts the one written" says "1 file(s) written to full, 3 failed"
  run --gauss --sigma 8 -o whole small.png
  check "full disk: the file that fitted is complete" cmp -s full/small.png whole/small.png
  umount full
else
  echo "skipped: full disk cases (cannot mount a tmpfs here; they run as root in CI)"
fi

# --- Cut and damaged files fail by name with the decoder's reason.
convert photo.png -quality 90 baseline.jpg
convert photo.png -quality 90 -interlace JPEG progressive.jpg
camera_tiff camera.tif 64 48
mkdir cut
for f in baseline.jpg progressive.jpg camera.tif photo.png; do cut_half "$f" "cut/$f"; done
run --gauss --sigma 4 -o whole-out camera.tif
check "a whole camera TIFF is written" test $status -eq 0 -a -s whole-out/camera.tif
run --gauss --sigma 4 -o cut-out cut
check "cut files: status 1" test $status -eq 1
for reason in "baseline.jpg: cannot be read whole: JPEG error: Premature end of JPEG file" \
  "progressive.jpg: cannot be read whole: JPEG error: Premature end of JPEG file" \
  "camera.tif: cannot be read whole: TIFFReadEncodedStrip failed" "photo.png: cannot be read whole: "; do
  check "cut file fails by name: ${reason%%:*}" says "FAILED cut/$reason"
  check "cut file has no result: ${reason%%:*}" test ! -e "cut-out/${reason%%:*}"
done

# --- A worker that dies is reported with its file; the others go on.
convert -size 2500x2000 xc: +noise Random -depth 16 PNG48:slow.png
mkdir dying && cp slow.png dying/1-killed.png && cp small.png dying/2-after.png
"$batch" --gauss --jobs 1 -o dying-out dying >log 2>&1 &
tool=$!
for ((i = 0; i < 400; i++)); do worker=$(pgrep -P $tool | head -n 1); [[ -n $worker ]] && break; sleep 0.05; done
kill -KILL "$worker"
wait $tool
status=$?
check "a killed worker fails the run with status 1" test $status -eq 1
check "the killed worker's file is named with the signal" says "FAILED dying/1-killed.png: the worker processing it was killed by signal 9"
check "the file after it is written" test -s dying-out/2-after.png
check "the killed worker's temporary is removed" no_temporaries dying-out

# --- Runs that process nothing exit 2 and say why.
mkdir empty hidden-only with-files && touch hidden-only/.notes && cp small.png with-files/
cases=("empty|-o empty-out empty|the folder empty holds no files"
  "hidden only|-o hidden-out hidden-only|the folder hidden-only holds no files"
  "the output as input|-o with-files with-files|with-files is the output folder"
  "no readable input|-o none missing.png|missing.png: cannot read")
for c in "${cases[@]}"; do
  IFS='|' read -r name args reason <<<"$c"
  read -r -a words <<<"$args"
  run --gauss "${words[@]}"
  check "nothing to do ($name): status 2" test $status -eq 2
  check "nothing to do ($name): says why" says "$reason"
  check "nothing to do ($name): says nothing was written" says "no file to process; nothing was written"
done

# --- Every name gets its result, links to one file included.
mkdir linked && cp small.png linked/a.png && ln linked/a.png linked/hard.png && ln -s a.png linked/soft.png
run --gauss -o linked-out linked linked/a.png ./linked/a.png
check "links: status 0" test $status -eq 0
for f in a.png hard.png soft.png; do check "links: $f has its result" test -s "linked-out/$f"; done
check "links: the same file named twice is written once" says "3 file(s) written"

# --- Interruptions: the workers stop, their temporaries go, the status
# is the signal's, and nothing is written after the tool has ended.
mkdir long && for i in 1 2 3 4; do cp slow.png "long/$i.png"; done
for signal in TERM INT; do
  rm -rf long-out
  "$batch" --gauss --jobs 2 -o long-out long >log 2>&1 &
  tool=$!
  for ((i = 0; i < 400; i++)); do [[ -n $(find long-out -name '.pellisand-*' 2>/dev/null) ]] && break; sleep 0.05; done
  workers=$(pgrep -P $tool | tr '\n' ' ')
  kill -$signal $tool
  wait $tool
  status=$?
  expected=$((128 + $(kill -l $signal)))
  check "SIG$signal: exit status $expected" test $status -eq $expected
  check "SIG$signal: a message says the run was stopped" says "stopped by signal"
  check "SIG$signal: no temporary is left" no_temporaries long-out
  # shellcheck disable=SC2086
  check "SIG$signal: no worker outlives the tool" bash -c "! kill -0 $workers 2>/dev/null"
  before=$(ls -A long-out)
  sleep 1
  check "SIG$signal: nothing is written after the end" test "$(ls -A long-out)" = "$before"
done

# --- Temporaries of a run that was killed whole are removed by the next
# run; names that are not ours, or of a live process, stay.
rm -rf long-out
setsid "$batch" --gauss --jobs 2 -o long-out long >/dev/null 2>&1 &
tool=$!
disown $tool  # its death by SIGKILL is the case, not news
for ((i = 0; i < 400; i++)); do [[ -n $(find long-out -name '.pellisand-*' 2>/dev/null) ]] && break; sleep 0.05; done
kill -KILL -- -$tool
for ((i = 0; i < 100; i++)); do pgrep -g $tool >/dev/null || break; sleep 0.05; done
left=$(find long-out -name '.pellisand-*' | wc -l)
check "a killed run leaves its temporaries (the case's premise)" test "$left" -gt 0
host=$(hostname | tr -c 'A-Za-z0-9\n-' '_')
touch "long-out/.pellisand-other-host-1-0.tmp" "long-out/.pellisand-notes.txt" "long-out/.pellisand-$host-$$-0.tmp"
run --gauss -o long-out small.png
check "the next run says it removed them" says "removed $left temporary file(s) that an ended run left in long-out"
check "foreign and live names stay" test -e "long-out/.pellisand-other-host-1-0.tmp" -a -e long-out/.pellisand-notes.txt \
  -a -e "long-out/.pellisand-$host-$$-0.tmp"
check "only those three remain" test "$(find long-out -name '.pellisand-*' | wc -l)" -eq 3

# A zombie (a killed run's worker not yet reaped) has ended too; and a run
# whose results all exist (--skip-existing) still cleans its folders.
perl -e '$| = 1; my $child = fork(); exit 0 if $child == 0; print "$child\n"; sleep 60' >zombie.pid &
holder=$!
for ((i = 0; i < 100; i++)); do [[ -s zombie.pid ]] && break; sleep 0.05; done
zombie=$(cat zombie.pid)
for ((i = 0; i < 100; i++)); do [[ $(sed 's/.*) //' "/proc/$zombie/stat") == Z* ]] && break; sleep 0.05; done
check "the process is a zombie (the case's premise)" bash -c "sed 's/.*) //' /proc/$zombie/stat | grep -q '^Z'"
true & ended=$!
wait $ended
touch "long-out/.pellisand-$host-$zombie-0.tmp" "long-out/.pellisand-$host-$ended-0.tmp"
run --skip-existing --gauss -o long-out small.png
check "a run that skips every file still removes what ended runs left" says "removed 2 temporary file(s)"
check "a zombie's temporary is removed" test ! -e "long-out/.pellisand-$host-$zombie-0.tmp"
kill $holder 2>/dev/null
wait $holder 2>/dev/null

# --- Options: empty values and an output folder that cannot be made are
# refused before any file is read.
for option in --color= --mask= --output= --memory=; do
  run --gauss "$option" -o opt-out small.png
  [[ $option == --output= ]] && run --gauss "$option" small.png
  check "empty $option: status 2" test $status -eq 2
  check "empty $option: names the option" says "${option%=} was given an empty value"
done
run --gauss --mask '' -o opt-out small.png
check "an empty separate value is refused too" says "--mask was given an empty value"
check "nothing was made for the refused options" test ! -e opt-out
touch a-file
run --gauss -o a-file/out small.png
check "an output below a file: status 2" test $status -eq 2
check "an output below a file: the system's reason" says "cannot create the folder a-file: Not a directory; no file was read"
check "an output below a file: no file was read" bash -c '! grep -q "\[1/1\]" log'

# --- Memory: refused by name with both sizes, before it is spent.
cp small.png huge.png
ihdr=$({ printf 'IHDR'; be32 100000; be32 100000; printf '\x08\x00\x00\x00\x00'; } | crc32)
{ printf 'IHDR'; be32 100000; be32 100000; printf '\x08\x00\x00\x00\x00'; be32 "$ihdr"; } |
  dd of=huge.png bs=1 seek=12 conv=notrunc status=none
convert photo.png -quality 90 huge.jpg
sof=$(LC_ALL=C grep -obUaP '\xff\xc0' huge.jpg | head -n 1 | cut -d: -f1)
printf '\xfd\xe8\xfd\xe8' | dd of=huge.jpg bs=1 seek=$((sof + 5)) conv=notrunc status=none
run --gauss -o mem-out huge.png huge.jpg small.png
check "huge headers: status 1" test $status -eq 1
check "a PNG that claims 100000 x 100000 is refused with sizes" bash -c \
  "grep -aqE 'FAILED huge.png: needs 2[0-9.]+ GB of memory, [0-9.]+ (GB|MB) available' log"
check "a JPEG that claims 65000 x 65000 is refused with sizes" bash -c \
  "grep -aqE 'FAILED huge.jpg: needs [0-9.]+ GB of memory, [0-9.]+ (GB|MB) available' log"
check "no worker was killed for them" bash -c '! grep -aq "killed by signal" log'
check "the small file beside them is written" test -s mem-out/small.png
run --gauss --memory 50M -o mem-out2 photo.png
check "--memory: a file above the budget is refused naming it" bash -c \
  "grep -aqE 'FAILED photo.png: needs [0-9.]+ MB of memory, 50.0 MB allowed by --memory' log"

# A file whose operation runs out of memory though its estimate fitted
# fails with the plug-in's message, and the worker goes on to the next
# file. The limit: the address space a run of the small file takes, with
# room to decode the large one but not for its planes (20 bytes a pixel).
# A TIFF loads OpenImageIO's module, whose address space the estimate does
# not count, which leaves the estimate room to pass; it comes last, as
# OpenImageIO may abort in a worker left with so little room.
if [[ -z ${PELLISAND_TEST_SANITIZED:-} ]]; then  # ASan cannot run under a limit
  convert -size 4000x4000 gradient: -colorspace Gray -depth 8 planes.png
  convert small.png small.tif
  limit=200000
  # A try may hang rather than abort: log4cplus, which OpenImageIO's module
  # pulls in, waits forever in its initialisation for pool threads that
  # could not start, deaf to SIGTERM, in the loader. So a try counts as too
  # little after 10 s (a try takes well under one) and is killed 5 s later;
  # on two loaded cores hung tries once outlasted the test's five minutes.
  # A search by halving would be shorter, but which limits run is not
  # monotonic this near the edge; the first from below is what counts.
  until (ulimit -v $limit && exec timeout -k 5 10 "$batch" --gauss -j 1 -o limit-out small.tif >/dev/null 2>&1) ||
    ((limit > 4000000)); do
    limit=$((limit + 25000))
  done
  limit=$((limit + 120000))
  (ulimit -v $limit && exec timeout -k 5 60 "$batch" --gauss -j 1 -o oom-out planes.png small.png small.tif >log 2>&1)
  status=$?
  check "out of memory in the operation: status 1" test $status -eq 1
  check "out of memory in the operation: the plug-in's message" \
    says "FAILED planes.png: Pellisand: not enough memory to process a layer of 4000 x 4000 pixels; the layer is unchanged"
  check "out of memory in the operation: nothing written for it" test ! -e oom-out/planes.png
  check "out of memory in the operation: the next file is written" test -s oom-out/small.png
fi

# --- Non-finite samples carry no weight and come back as they were.
float_tiff odd.tif 16 12
for method in --gauss --polynome; do
  run "$method" --sigma 3 --samples 100 -o "odd-$method" odd.tif
  check "non-finite ($method): written" test $status -eq 0
  check "non-finite ($method): one NaN and one +Inf, as in the input" test \
    "$(bytes_of "odd-$method/odd.tif" | grep -o -E '00 00 c0 7f|00 00 80 7f' | paste -sd,)" = "00 00 c0 7f,00 00 80 7f"
  check "non-finite ($method): every other pixel a finite level" bash -c "test \$(convert 'odd-$method/odd.tif' \
    -define quantum:format=floating-point -depth 32 gray:- | od -An -tf4 -v | tr -s ' ' '\n' |
    awk 'NF && \$1 > 0 && \$1 < 1 { n++ } END { print n }') -eq 190"
done

# --- Colour models and formats kept or refused.
convert photo.png -colorspace CMYK cmyk.jpg
convert photo.png -colorspace CMYK -depth 8 cmyk8.tif
convert photo.png -colorspace CMYK -depth 16 cmyk16.tif
convert photo.png -colorspace CMYK -alpha set -depth 8 cmyka.tif
cp cmyk.jpg xmp-resolution.jpg && exiv2 -M'set Xmp.tiff.XResolution 300/1' xmp-resolution.jpg
convert photo.png -alpha set -channel A -fx 'i/w' +channel -define tiff:alpha=associated associated.tif
convert photo.png -alpha set -channel A -fx 'i/w' +channel -define tiff:alpha=unassociated unassociated.tif
convert photo.png -define webp:lossless=true lossless.webp
convert photo.png -quality 80 lossy.webp
run --gauss --sigma 4 -o kinds-out cmyk.jpg cmyk8.tif cmyk16.tif cmyka.tif xmp-resolution.jpg associated.tif \
  unassociated.tif lossless.webp lossy.webp
# The inks are processed where they can be written back as stored. OpenImageIO
# would write 16-bit inks at 8 bits, and hands a JPEG it reads over as RGB.
while IFS='|' read -r f why; do
  check "CMYK $f is refused with a message" says "FAILED $f: is a CMYK image $why; the built-in engine processes the inks"
  check "CMYK $f is not written" test ! -e "kinds-out/$f"
done <<'EOF_CMYK'
cmyk16.tif|of 16-bit samples, which OpenImageIO writes back at 8 bits
cmyka.tif|with 5 channels, not four inks alone
xmp-resolution.jpg|whose resolution only OpenImageIO reads, and it hands the inks over only converted to RGB
EOF_CMYK
for f in cmyk.jpg cmyk8.tif; do
  check "CMYK $f is written as CMYK" test "$(identify -format '%[colorspace] %[channels]' "kinds-out/$f")" = "CMYK cmyk"
done
check "CMYK cmyk.jpg keeps its Adobe marker's transform" test \
  "$(exiftool -s3 -Adobe:ColorTransform kinds-out/cmyk.jpg)" = "$(exiftool -s3 -Adobe:ColorTransform cmyk.jpg)"
check "CMYK cmyk8.tif stays 8-bit" test "$(identify -format %z kinds-out/cmyk8.tif)" = 8
for f in associated unassociated; do
  check "$f alpha stays $f" test "$(identify -format '%[tiff:alpha]' "kinds-out/$f.tif")" = $f
done
chunk() { head -c 16 "$1" | tail -c 4; }
check "a lossless WebP is written losslessly (VP8L)" test "$(chunk kinds-out/lossless.webp)" = VP8L
check "a lossy WebP stays lossy" test "$(chunk kinds-out/lossy.webp)" = "VP8 "

# --- With strength 0 nothing changes, so every lossless format the tool
# writes gives its input back bit for bit (a lossless WebP once came back
# lossy, moved by up to 206 levels).
oiiotool --pattern noise:type=uniform:min=0:max=1 70x60 3 -d uint8 -o rt8.png
oiiotool --pattern noise:type=uniform:min=0:max=1 70x60 4 -d uint16 -o rt16.png
oiiotool --pattern noise:type=uniform:min=0:max=1 70x60 3 -d uint16 -o rt16.tif
oiiotool --pattern noise:type=uniform:min=0:max=1 70x60 4 -d float -o rtfloat.tif
oiiotool --pattern noise:type=uniform:min=0:max=1 70x60 3 -d half -o rthalf.exr
oiiotool --pattern noise:type=uniform:min=0:max=1 70x60 4 -d float -o rtfloat.exr
convert rt8.png -define webp:lossless=true rt.webp
convert rt8.png -alpha set -channel A -fx 'i/w' +channel -define webp:lossless=true -define webp:exact=true rta.webp
rt_files=(rt8.png rt16.png rt16.tif rtfloat.tif rthalf.exr rtfloat.exr rt.webp rta.webp)
run --gauss --strength 0 -o rt-out "${rt_files[@]}"
check "the lossless round trip runs" test $status -eq 0
for f in "${rt_files[@]}"; do
  check "$f comes back bit for bit" idiff -q -fail 0 -warn 0 "$f" "rt-out/$f"
done
# idiff sees a CMYK file converted to RGB: the inks are compared as stored.
convert rt8.png -colorspace CMYK -depth 8 rtcmyk.tif
run --polynome --strength 0 -o rt-out rtcmyk.tif
check "a CMYK TIFF's inks come back bit for bit" cmp -s <(convert rtcmyk.tif cmyk:-) <(convert rt-out/rtcmyk.tif cmyk:-)

echo "pellisand-batch files: $failures check(s) failed"
exit $((failures > 0))
