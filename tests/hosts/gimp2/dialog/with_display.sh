#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X display: the one in DISPLAY when there is one,
# otherwise a private Xvfb that is stopped again when the command ends.
# With --private first it always uses a private Xvfb (for tests that move the
# pointer and click, which must not touch a user's desktop).
set -u

private=0
if [ "${1:-}" = "--private" ]; then private=1; shift; fi

# Test discovery only lists the tests and needs no display.
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done

if [ "$private" = 0 ] && [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

workdir=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# -displayfd lets the server pick a free display number and report it.
# -noreset: gimp-console holds no connection, so without it the server
# resets each time the driver's xdotool disconnects, and a plug-in that
# connects during a reset finds no display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then cat "$workdir/xvfb.log" >&2; exit 1; fi
  sleep 0.1
done
if [ ! -s "$workdir/display" ]; then echo "with_display.sh: Xvfb did not start" >&2; exit 1; fi
export DISPLAY=":$(head -n1 "$workdir/display")"

# In the background, so that a signal to this script still stops Xvfb.
"$@" &
wait $!
