#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Finds GIMP 3's console program by what is installed: GIMP 3.0 names it
# gimp-console-3.0, GIMP 3.2 gimp-console-3.2; both also install
# gimp-console-3 and gimp-console, which may as well be GIMP 2.10's.
#   tools/gimp3-console.sh            print its path
#   tools/gimp3-console.sh --version  print its release, e.g. 3.2
# Exit status 1 when no GIMP 3 console is installed.
set -euo pipefail

release_of() {  # "GNU Image Manipulation Program version 3.2.6" gives 3.2
  "$1" --version 2>/dev/null | sed -n 's/.*version \([0-9]*\.[0-9]*\).*/\1/p' | head -n1
}

for name in gimp-console-3.2 gimp-console-3.0 gimp-console-3 gimp-console; do
  path=$(command -v "$name" || true)
  [[ -n $path ]] || continue
  release=$(release_of "$path")
  [[ $release == 3.* ]] || continue
  if [[ ${1:-} == --version ]]; then echo "$release"; else echo "$path"; fi
  exit 0
done
echo "gimp3-console: no GIMP 3 console (gimp-console-3.2, gimp-console-3.0, gimp-console-3 or gimp-console) is installed" >&2
exit 1
