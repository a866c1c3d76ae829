#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` of a GIMP 3 build configured without a prefix puts the
# plug-in into the user folder of each GIMP 3 release the user has (GIMP
# 3.2 reads ~/.config/GIMP/3.2 only), 3.0's when there is none, or
# $GIMP3_DIRECTORY; and it says where.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../../tools/checks.sh"
install_as() {  # home folder, then settings: installs the plug-in for that user
  local home=$1; shift
  env -u GIMP3_DIRECTORY -u XDG_CONFIG_HOME HOME="$home" "$@" cmake --install "$build" >"$home.log" 2>&1
}
# The plug-in with its help pages in its folder.
plugin_in() { test -x "$1/plug-ins/pellisand/pellisand" -a -f "$1/plug-ins/pellisand/help/en/index.html"; }

mkdir -p "$work/new"
install_as "$work/new"
check "no GIMP folder yet: GIMP 3.0's" plugin_in "$work/new/.config/GIMP/3.0"
check "it says where it went" grep -q "installed into $work/new/.config/GIMP/3.0/plug-ins/pellisand" "$work/new.log"

mkdir -p "$work/both/.config/GIMP/"{2.10,3.0,3.2,3.2-old}
install_as "$work/both"
check "3.0 and 3.2 folders: GIMP 3.0's" plugin_in "$work/both/.config/GIMP/3.0"
check "3.0 and 3.2 folders: GIMP 3.2's" plugin_in "$work/both/.config/GIMP/3.2"
check "not GIMP 2.10's folder, nor one that only looks like a release" \
  test ! -e "$work/both/.config/GIMP/2.10/plug-ins" -a ! -e "$work/both/.config/GIMP/3.2-old/plug-ins"

mkdir -p "$work/only32/.config/GIMP/3.2"
install_as "$work/only32"
check "a 3.2 folder only: there" plugin_in "$work/only32/.config/GIMP/3.2"
check "a 3.2 folder only: no 3.0 folder made" test ! -e "$work/only32/.config/GIMP/3.0"

mkdir -p "$work/xdg/config/GIMP/3.2"
install_as "$work/xdg" XDG_CONFIG_HOME="$work/xdg/config"
check "XDG_CONFIG_HOME is followed" plugin_in "$work/xdg/config/GIMP/3.2"

mkdir -p "$work/own/.config/GIMP/3.2"
install_as "$work/own" GIMP3_DIRECTORY="$work/own/profile"
check "GIMP3_DIRECTORY: there" plugin_in "$work/own/profile"
check "GIMP3_DIRECTORY: nowhere else" test ! -e "$work/own/.config/GIMP/3.2/plug-ins"

# GIMP registers the pages' folder as the plug-in's help domain, and its map
# leads the dialog's help id to the page.
profile=$work/own/profile
GIMP3_DIRECTORY="$profile" XDG_DATA_HOME="$work/own/data" HOME="$work/own" \
  "$(bash "$(dirname "$0")/../../../tools/gimp3-console.sh")" -i -d -f --quit \
  --batch-interpreter=plug-in-script-fu-eval -b '(gimp-message "started")' >/dev/null 2>&1
help_uri=$(sed -n 's/.*(help-def "plug-in-pellisand" "\([^"]*\)").*/\1/p' "$profile/pluginrc")
check "GIMP knows the help domain at the installed pages" test "$help_uri" = "file://$profile/plug-ins/pellisand/help"
check "the help map leads the dialog's id to the page" \
  grep -q '<help-item id="plug-in-pellisand" ref="index.html"/>' "$profile/plug-ins/pellisand/help/en/gimp-help.xml"

exit $((failures > 0))
