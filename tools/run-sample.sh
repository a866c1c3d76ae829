#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the dependencies, builds and installs the plug-in into the user's
# GIMP 2.10 plug-in folder, and runs the high-pass on the bundled sample
# with pellisand-batch.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
build=${PELLISAND_BUILD_DIR:-build}
cmake -S . -B "$build" -DPELLISAND_TESTS=OFF -DPELLISAND_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target pellisand pellisand-batch
cmake --install "$build"
# The Polynome through the installed plug-in in GIMP, the Gauss by the
# built-in engine, which needs no GIMP.
"$build/src/batch/pellisand-batch" --gimp --polynome -o out samples/wall.png
"$build/src/batch/pellisand-batch" --gauss --sigma 32 -o out/gauss samples/wall.png
