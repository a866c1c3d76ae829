# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the pellisand-batch tests: the checks, a run that keeps the
# tool's status and messages, and pixel comparisons.
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
enter_work_folder() {  # a fresh folder for the test's files, removed at exit
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work" || exit 1
}
run() {  # runs the tool with the arguments, keeping its status and messages
  "$batch" "$@" >log 2>&1
  status=$?
}
pixels() { convert "$1" -depth 16 rgba:-; }
same_pixels() { cmp -s <(pixels "$1") <(pixels "$2"); }
differs() { ! cmp -s "$1" "$2"; }
no_temporaries() { [[ -z $(find "$1" -name '.pellisand-*') ]]; }
