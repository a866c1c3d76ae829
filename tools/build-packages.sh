#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian packages in dist/, each in the Debian it is for, and
# checks them with lintian. Every package is built in each Debian that has
# its GIMP, its version ending in that release (tools/debian-releases.sh):
#   dist/pellisand-gimp2_VERSION+deb12_amd64.deb  GIMP 2.10 plug-in, Debian 12 (this machine)
#   dist/pellisand-gimp3_VERSION+deb13_amd64.deb  GIMP 3 plug-in, Debian 13 (GIMP 3.0), in its chroot
#   dist/pellisand-gimp3_VERSION+deb14_amd64.deb  GIMP 3 plug-in, Debian testing (GIMP 3.2), in its chroot
#   dist/pellisand-batch_VERSION+debNN_amd64.deb  pellisand-batch, its manual page and bash completion,
#                                                 for each of the three
# Other files in dist/ (the apt repository, dist/apt) stay.
# Needs root (the GIMP 3 chroots, tools/gimp3-chroot.sh) and, the first time, network.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
bash tools/install-package-tools.sh
rm -f dist/*.deb
bash tools/build-package.sh build-packages-gimp2
# The GIMP 3 build puts the plug-in below GIMP's own library folder, which
# is Debian's multiarch one (/usr/lib/x86_64-linux-gnu/gimp/3.0).
for suite in trixie testing; do
  bash tools/gimp3-chroot.sh --suite "$suite" run -- \
    bash tools/build-package.sh "build-packages-gimp3-$suite" -DPELLISAND_HOST=gimp3
done
# Errors fail the build; warnings and notes are shown.
lintian --fail-on error dist/*.deb
ls -l dist/*.deb
