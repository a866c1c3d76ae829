#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian packages in dist/, each in the Debian it is for, and
# checks them with lintian:
#   dist/pellisand-gimp2_VERSION_amd64.deb  GIMP 2.10 plug-in, Debian 12 (this machine)
#   dist/pellisand-batch_VERSION_amd64.deb  pellisand-batch, its manual page and bash completion, Debian 12
#   dist/pellisand-gimp3_VERSION_amd64.deb  GIMP 3 plug-in, built in Debian 13 (GIMP 3.0), for Debian 13 and
#                                           testing (GIMP 3.2); tools/test-packages.sh installs it in both
# Needs root (the GIMP 3 chroot, tools/gimp3-chroot.sh) and, the first time, network.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
bash tools/install-package-tools.sh
rm -rf dist
bash tools/build-package.sh build-packages-gimp2
# The GIMP 3 build puts the plug-in below GIMP's own library folder, which
# is Debian's multiarch one (/usr/lib/x86_64-linux-gnu/gimp/3.0).
bash tools/gimp3-chroot.sh --suite trixie run -- bash tools/build-package.sh build-packages-gimp3 -DPELLISAND_HOST=gimp3
# Errors fail the build; warnings and notes are shown.
lintian --fail-on error dist/*.deb
ls -l dist/*.deb
