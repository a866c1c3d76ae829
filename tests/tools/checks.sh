# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the shell tests: a check prints ok or FAILED and counts failures.
failures=0
check() {  # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
