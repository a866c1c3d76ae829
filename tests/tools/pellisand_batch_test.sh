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

echo "pellisand-batch: $failures check(s) failed"
exit $((failures > 0))
