#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's dialog pictures: the plug-in's dialog in GIMP 2.10
# (docs/dialog-highpass.png, docs/dialog-adjust-color.png) and in GIMP 3.2
# (docs/gimp3-dialog-*.png), opened on samples/wall.png with
# samples/sandstone.png as a second layer, so that the colour page's template
# list opens on it. Each GIMP runs headless with a private profile on a
# private Xvfb; the Highpass page gets Gauss at sigma 32 (xdotool types it
# into GIMP 2.10's dialog, GIMP 3 takes it from the call), each page is
# captured once its preview has settled, and the dialog is cancelled. Run it
# again whenever a dialog changes, and look at the pictures: GIMP 2.10's
# clicks go to fixed places in its dialog.
#
# Runs from a clean checkout with the project built; it builds the plug-ins
# it needs when they are not (the GIMP 3 ones in the chroot):
#   bash tools/make-dialog-pictures.sh             both GIMPs
#   bash tools/make-dialog-pictures.sh gimp2       GIMP 2.10 only (installed here)
#   bash tools/make-dialog-pictures.sh gimp3       GIMP 3.2 only, in the testing chroot
#                                                  (tools/gimp3-chroot.sh, as root)
#   bash tools/make-dialog-pictures.sh gimp3-here  with the GIMP 3 installed here
#                                                  (what the chroot runs)
#   PELLISAND_BUILD_DIR  GIMP 2.10 build folder (default build); GIMP 3 builds
#                        in build-gimpVERSION, as tools/run-gimp3-tests.sh does
# Needs Xvfb, xdotool, ImageMagick and the DejaVu fonts (the chroot has them).
set -euo pipefail
cd "$(dirname "$0")/.."

SIGMA=32  # the light's scale on the wall photo, as in docs/before-after.png
# Screen, fonts and cursor fixed, so that the same dialog gives the same pixels.
SCREEN=1024x768x24
FONT="DejaVu Sans 10"

work=$(mktemp -d)
xvfb_pid=
gimp_pid=
cleanup() {
  # GIMP's group: the console and the plug-ins it started.
  if [[ -n $gimp_pid ]]; then kill -- "-$gimp_pid" 2>/dev/null || true; wait "$gimp_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

say() { echo "make-dialog-pictures: $*"; }
fail() { echo "make-dialog-pictures: $*" >&2; exit 1; }

# A private display and a private home: no user settings reach the dialog.
start_display() {
  Xvfb -displayfd 3 -screen 0 "$SCREEN" -dpi 96 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  mkdir -p "$XDG_CONFIG_HOME/gtk-3.0" "$XDG_DATA_HOME"
  printf 'gtk-font-name = "%s"\ngtk-cursor-blink = 0\n' "$FONT" >"$work/gtkrc"
  export GTK2_RC_FILES=$work/gtkrc
  printf '[Settings]\ngtk-font-name = %s\ngtk-cursor-blink = false\n' "$FONT" >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
}

# The dialog's window id, once GIMP has opened it.
dialog=
wait_for_dialog() {
  for _ in $(seq 1500); do
    dialog=$(xdotool search --onlyvisible --name '^Pellisand( [0-9.]+)?$' 2>/dev/null | head -n1 || true)
    [[ -n $dialog ]] && return 0
    kill -0 "$gimp_pid" 2>/dev/null || fail "GIMP ended before the dialog opened: $(tail -n 20 "$work/gimp.log")"
    sleep 0.2
  done
  fail "no dialog within 300 s"
}

# Clicks at X,Y in the dialog; a negative coordinate counts from the right or
# bottom edge.
click() {
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  local x=$1 y=$2
  if ((x < 0)); then x=$((WIDTH + x)); fi
  if ((y < 0)); then y=$((HEIGHT + y)); fi
  xdotool mousemove --window "$dialog" "$x" "$y" click 1
  sleep 0.3
}
park_pointer() { xdotool mousemove 1023 767; }

# Replaces the text of the field at X,Y with TEXT, then clicks at AWAY_X,
# AWAY_Y: a spin button takes typed text when it loses the focus (Enter
# would press OK).
type_into() {
  click "$1" "$2"
  xdotool key ctrl+a type --delay 80 "$3"
  click "$4" "$5"
}

# The dialog as it is once its preview has settled: the same pixels twice,
# a second apart. The pointer leaves the dialog first, so that no button
# shows its hover state or a tooltip.
capture_settled() {
  local out=$1 previous=$work/previous.png now=$work/now.png
  park_pointer
  sleep 1
  import -window "$dialog" "$previous"
  for _ in $(seq 120); do
    sleep 1
    import -window "$dialog" "$now"
    if compare -metric AE "$previous" "$now" null: 2>/dev/null; then
      # No time stamps, and no page offset of the screen, in the PNG.
      convert "$now" +repage -depth 8 -strip -define png:exclude-chunks=date,time "$out"
      say "$out ($(identify -format '%wx%h' "$out"))"
      return 0
    fi
    mv "$now" "$previous"
  done
  fail "the dialog did not settle within 120 s for $out"
}

finish_gimp() {
  local waited=0
  while kill -0 "$gimp_pid" 2>/dev/null; do
    waited=$((waited + 1))
    ((waited < 300)) || fail "GIMP did not end within 60 s of the dialog's Cancel"
    sleep 0.2
  done
  wait "$gimp_pid" || fail "GIMP failed: $(tail -n 20 "$work/gimp.log")"
  gimp_pid=
}

gimp2_pictures() {
  local build=${PELLISAND_BUILD_DIR:-build}
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j8 --target pellisand >/dev/null
  start_display
  local profile=$work/gimp2
  mkdir -p "$profile"/{plug-ins,gradients,patterns,brushes,palettes,fonts}
  cp "$build/src/hosts/gimp2/pellisand" "$profile/plug-ins/"
  # All 13 parameters, as Script-Fu wants them; interactively the dialog
  # starts from the defaults, as nothing is stored yet.
  GIMP2_DIRECTORY=$profile setsid gimp-console -i -d -f -c --batch-interpreter plug-in-script-fu-eval -b "
    (let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"$PWD/samples/wall.png\" \"wall.png\")))
           (wall (car (gimp-image-get-active-layer img)))
           (sandstone (car (gimp-file-load-layer RUN-NONINTERACTIVE img \"$PWD/samples/sandstone.png\"))))
      (gimp-image-insert-layer img sandstone 0 1)
      (plug-in-pellisand RUN-INTERACTIVE img wall 2 -1 0 64 64 1 3 3 10000 0)
      (gimp-image-delete img))" -b '(gimp-quit 0)' >"$work/gimp.log" 2>&1 &
  gimp_pid=$!
  wait_for_dialog
  # GTK 2's places at this font: the Gauss choice, the X sigma field (its
  # chain sets Y too), the tabs.
  click 20 52
  type_into 105 109 "$SIGMA" 135 17
  capture_settled docs/dialog-highpass.png
  click 50 17
  capture_settled docs/dialog-adjust-color.png
  click -140 -24  # Cancel, left of OK
  finish_gimp
}

gimp3_pictures() {
  bash tools/gimp3-chroot.sh --suite testing run -- bash tools/make-dialog-pictures.sh gimp3-here
}

# Inside the chroot (or wherever GIMP 3 is installed).
gimp3_here() {
  local version build
  version=$(bash tools/gimp3-console.sh --version)
  build=build-gimp$version
  cmake -S . -B "$build" -DPELLISAND_HOST=gimp3 >/dev/null
  cmake --build "$build" -j8 --target pellisand pellisand-gegl >/dev/null
  start_display
  # The GEGL module, as the package installs it, so that "Preview on
  # canvas" and "Keep editable" are offered.
  mkdir -p "$XDG_DATA_HOME/gegl-0.4/plug-ins"
  cp "$build/src/hosts/gegl/pellisand.so" "$XDG_DATA_HOME/gegl-0.4/plug-ins/"
  local profile=$work/gimp3
  # The chroot's started profile spares the first start's setup.
  if [[ -n ${PELLISAND_GIMP3_PROFILE_SEED:-} ]]; then cp -r "$PELLISAND_GIMP3_PROFILE_SEED" "$profile"; fi
  mkdir -p "$profile/plug-ins/pellisand"
  cp "$build/src/hosts/gimp3/pellisand" "$profile/plug-ins/pellisand/"
  # With no last values stored, the call's values are the dialog's start.
  # Cancel makes the call fail, which the catch keeps from ending the batch.
  GIMP3_DIRECTORY=$profile LANG=C.UTF-8 setsid "$(bash tools/gimp3-console.sh)" -i -d -f --quit \
    --batch-interpreter=plug-in-script-fu-eval -b "
    (let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"$PWD/samples/wall.png\")))
           (wall (vector-ref (car (gimp-image-get-layers img)) 0))
           (sandstone (car (gimp-file-load-layer RUN-NONINTERACTIVE img \"$PWD/samples/sandstone.png\"))))
      (gimp-image-insert-layer img sandstone 0 1)
      (catch \"cancelled\" (plug-in-pellisand #:run-mode RUN-INTERACTIVE #:image img #:drawables (vector wall)
                             #:method 1 #:xsigma $SIGMA.0 #:ysigma $SIGMA.0))
      (gimp-image-delete img))" >"$work/gimp.log" 2>&1 &
  gimp_pid=$!
  wait_for_dialog
  capture_settled docs/gimp3-dialog-highpass.png
  click 70 30
  capture_settled docs/gimp3-dialog-adjust-color.png
  click -148 -30  # Cancel
  finish_gimp
}

case ${1:-all} in
  all) bash "$0" gimp2 && bash "$0" gimp3 ;;
  gimp2) gimp2_pictures ;;
  gimp3) gimp3_pictures ;;
  gimp3-here) gimp3_here ;;
  *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
esac
