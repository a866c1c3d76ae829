#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` puts the plug-in into the user's GIMP folder when no
# prefix was given, also after the build folder has been configured again
# (as the sample command does after the tests), and below a prefix given.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"
configure() { cmake -S "$source_dir" -B "$1" -DPELLISAND_TESTS=OFF -DPELLISAND_BENCHMARKS=OFF "${@:2}" >/dev/null; }

configure "$work/build"
configure "$work/build"
cmake --build "$work/build" -j"$(nproc)" --target pellisand >/dev/null
GIMP2_DIRECTORY="$work/profile" cmake --install "$work/build" >/dev/null
check "without a prefix, configured twice: the user's plug-in folder" test -x "$work/profile/plug-ins/pellisand"
check "without a prefix: the help pages beside the plug-in" test -f "$work/profile/plug-ins/pellisand-help/en/index.html"
# GIMP registers the folder as the plug-in's help domain, and its map leads
# the dialog's help id to the page.
mkdir -p "$work/profile/"{gradients,patterns,brushes,palettes,fonts}
GIMP2_DIRECTORY="$work/profile" gimp-console -i -d -f -c --batch-interpreter plug-in-script-fu-eval \
  -b '(gimp-quit 0)' >/dev/null 2>&1
help_uri=$(sed -n 's/.*(help-def "plug-in-pellisand" "\([^"]*\)").*/\1/p' "$work/profile/pluginrc")
check "GIMP knows the help domain at the installed pages" test "$help_uri" = "file://$work/profile/plug-ins/pellisand-help"
check "the help map leads the dialog's id to the page" \
  grep -q '<help-item id="plug-in-pellisand" ref="index.html"/>' "$work/profile/plug-ins/pellisand-help/en/gimp-help.xml"

configure "$work/build" -DCMAKE_INSTALL_PREFIX="$work/prefix"
GIMP2_DIRECTORY="$work/profile2" cmake --install "$work/build" >/dev/null
check "with a prefix: below it" test -x "$work/prefix/lib/gimp/2.0/plug-ins/pellisand"
check "with a prefix: the help pages beside it" test -f "$work/prefix/lib/gimp/2.0/plug-ins/pellisand-help/en/index.html"
check "with a prefix: not the user's folder" test ! -e "$work/profile2/plug-ins/pellisand"

exit $((failures > 0))
