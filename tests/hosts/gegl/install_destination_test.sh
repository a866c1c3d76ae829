#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` of a GIMP 3 build configured without a prefix puts the
# GEGL module into the user's GEGL plug-in folder, which GIMP 3 and the gegl
# command read: $XDG_DATA_HOME/gegl-0.4/plug-ins, else
# ~/.local/share/gegl-0.4/plug-ins; and it says where.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
check() {  # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
install_as() {  # home folder, then settings: installs for that user
  local home=$1; shift
  mkdir -p "$home"
  env -u GIMP3_DIRECTORY -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$@" cmake --install "$build" >"$home.log" 2>&1
}

install_as "$work/plain"
check "no XDG_DATA_HOME: ~/.local/share's" test -f "$work/plain/.local/share/gegl-0.4/plug-ins/pellisand.so"
check "it says where it went" grep -q "installed into $work/plain/.local/share/gegl-0.4/plug-ins" "$work/plain.log"

install_as "$work/xdg" XDG_DATA_HOME="$work/xdg/data"
check "XDG_DATA_HOME is followed" test -f "$work/xdg/data/gegl-0.4/plug-ins/pellisand.so"
check "XDG_DATA_HOME: nowhere else" test ! -e "$work/xdg/.local/share/gegl-0.4"

exit $((failures > 0))
