#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the GIMP 3 host with warnings as errors and runs the core's unit
# tests and the tests in the real GIMP 3. Runs inside a GIMP 3 chroot:
#   bash tools/gimp3-chroot.sh --suite trixie run -- bash tools/run-gimp3-tests.sh
#   PELLISAND_GIMP3_BUILD_DIR  build folder (default build-gimpVERSION, e.g.
#                              build-gimp3.2, so that each GIMP's chroot
#                              builds in a folder of its own)
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(bash tools/gimp3-console.sh --version)
echo "run-gimp3-tests: GIMP $version"
build=${PELLISAND_GIMP3_BUILD_DIR:-build-gimp$version}
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B "$build" -DPELLISAND_HOST=gimp3 -DPELLISAND_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
