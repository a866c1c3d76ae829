#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer and UBSan in a folder of its own and
# runs the core's unit tests under them; with --host also the tests in the
# real GIMP, which then starts the sanitized plug-in.
#   PELLISAND_SANITIZE_BUILD_DIR  build folder (default build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

host=0
for arg in "$@"; do
  case $arg in
    --host) host=1 ;;
    *) echo "usage: $0 [--host]" >&2; exit 2 ;;
  esac
done

build=${PELLISAND_SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$build" -DPELLISAND_SANITIZE=ON -DPELLISAND_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# Sanitizer reports go to files as well: inside GIMP a plug-in's stderr ends
# up in GIMP's log, and a report must fail the run whoever prints it.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

echo "run-sanitizers: core unit tests"
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:log_path=$reports/asan" \
  "$build/tests/core_tests" --gtest_brief=1

if [[ $host -eq 1 ]]; then
  echo "run-sanitizers: tests in the real GIMP with the sanitized plug-in"
  # libgimp and GLib keep allocations until exit by design, so no leak check
  # there; ulimit -v cannot be combined with ASan's shadow memory.
  ASAN_OPTIONS="detect_leaks=0:log_path=$reports/asan" PELLISAND_TEST_SANITIZED=1 \
    ctest --test-dir "$build" -L host --output-on-failure -j"$(nproc)"
fi

if compgen -G "$reports/*" >/dev/null; then
  echo "run-sanitizers: sanitizer reports:" >&2
  cat "$reports"/* >&2
  exit 1
fi
echo "run-sanitizers: no sanitizer reports"
