#!/usr/bin/env bash
# pellisand-batch end to end: a private GIMP profile holding the built plug-in,
# a small PNG, and the command's output, exit status and messages.
set -u
plugin=$1
batch=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GIMP2_DIRECTORY="$work/profile"
mkdir -p "$GIMP2_DIRECTORY"/{plug-ins,gradients,patterns,brushes,palettes,fonts}
cp "$plugin" "$GIMP2_DIRECTORY/plug-ins/"

failures=0
check() {  # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

mkdir -p "$work/in dir"
input="$work/in dir/wall \"quoted\".png"
convert -seed 4 -size 48x32 plasma:fractal -depth 8 "$input"
cp "$input" "$work/original.png"

"$batch" --gauss --sigma 4 -o "$work/out" "$input" >"$work/log" 2>&1
status=$?
check "a Gauss run succeeds" test $status -eq 0
check "it names the file it is on" grep -q '\[1/1\]' "$work/log"
output="$work/out/$(basename "$input")"
check "the result is written to the output folder" test -s "$output"
check "the result differs from the input" bash -c '! cmp -s "$1" "$2"' _ "$input" "$output"
check "the input is untouched" cmp -s "$input" "$work/original.png"

"$batch" -o "$work/in dir" "$input" >"$work/log" 2>&1
check "writing over the input is refused" test $? -ne 0
check "the refusal says why" grep -q 'refusing to write over the input' "$work/log"
check "the input survives the refusal" cmp -s "$input" "$work/original.png"

"$batch" --polynome --samples 14 -o "$work/out2" "$input" >"$work/log" 2>&1
check "a failing plug-in call exits non-zero" test $? -ne 0
check "the plug-in's message is shown" grep -q 'fewer measurements \[14\]' "$work/log"

"$batch" --gauss --sigma abc -o "$work/out3" "$input" >"$work/log" 2>&1
check "a malformed sigma is refused" test $? -ne 0

convert -seed 9 -size 20x50 plasma:fractal -depth 8 "$work/template.png"
"$batch" --color "$work/template.png" --blur --sigma 1.5 -o "$work/color" "$input" >"$work/log" 2>&1
check "a colour adjustment against a template of another size succeeds" test $? -eq 0
check "the adjusted result differs from the input" bash -c '! cmp -s "$1" "$2"' _ "$input" "$work/color/$(basename "$input")"

convert "$work/template.png" -alpha set -channel A -evaluate set 50% +channel -depth 8 "PNG32:$work/rgba.png"
"$batch" --color "$work/rgba.png" -o "$work/color2" "$input" >"$work/log" 2>&1
check "a template with another channel count fails" test $? -ne 0
check "the failure names both channel counts" grep -q '4 channels per pixel but the layer has 3' "$work/log"

echo "pellisand-batch: $failures check(s) failed"
exit $((failures > 0))
