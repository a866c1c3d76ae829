#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a clean chroot (tools/clean-chroot.sh): installs the given packages
# of this Debian (their +debNN builds) from dist/ together, as a user does,
# checks that each works, and that purging them with their automatically
# installed dependencies leaves no file behind (tools/package-checks.sh).
#   tools/check-installed-packages.sh PACKAGE...   e.g. pellisand-gimp2 pellisand-batch
set -u
source "$(dirname "$0")/package-checks.sh"

apt-get update -qq || exit 1
remember_the_system
debs=()
for package in "$@"; do debs+=("$(ls ./dist/"${package}"_*+"${release}"_*.deb)"); done
apt-get install -y -qq "${debs[@]}" >"$work/install.log" 2>&1
check "apt-get install ${debs[*]} brings every dependency" test $? -eq 0 || cat "$work/install.log"
check_packages_work "$@"
check_purge_leaves_nothing "$@"
exit $((failures > 0))
