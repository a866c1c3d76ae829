#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages (tools/build-packages.sh) and tests them as a
# user installs them, each in a clean chroot of its Debian holding only GIMP
# (tools/clean-chroot.sh, reset for every run): pellisand-gimp2 and
# pellisand-batch on Debian 12, pellisand-gimp3 on Debian 13 and on testing.
# Each install must bring every dependency, each package must work (GIMP
# with a fresh profile runs plug-in-pellisand; pellisand-batch --help, its
# manual page and completion), and purging leaves no file behind
# (tools/check-installed-packages.sh). Needs root and network.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build-packages.sh
failed=0
in_clean_chroot() {  # suite, then the packages
  echo "test-packages: Debian $1: ${*:2}"
  bash tools/clean-chroot.sh --suite "$1" run -- bash tools/check-installed-packages.sh "${@:2}" || failed=1
}
in_clean_chroot bookworm pellisand-gimp2 pellisand-batch
in_clean_chroot trixie pellisand-gimp3
in_clean_chroot testing pellisand-gimp3
echo "test-packages: $([[ $failed == 0 ]] && echo "every package installs, works and leaves nothing behind" || echo FAILED)"
exit "$failed"
