#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one host's Debian packages with CPack and copies them into dist/:
# run on Debian 12 for pellisand-gimp2 and pellisand-batch, inside a GIMP 3
# chroot for pellisand-gimp3 and pellisand-batch (tools/build-packages.sh
# does each Debian). Their versions end in the release they are built in
# (+deb12, tools/debian-releases.sh).
#   tools/build-package.sh BUILD_FOLDER [CMAKE_OPTION...]
#   PELLISAND_JOBS=N   build with N jobs (default: one a CPU)
# The binaries get Debian's hardening flags (dpkg-buildflags).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/debian-releases.sh

build=$1
shift
release=$(release_suffix "$(this_codename)")
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS, so the preprocessor's flags (fortify) go with the compiler's.
cflags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
# --as-needed: the binaries depend only on the libraries they call. GIMP
# 3.0's link line also names libgexiv2, whose Debian 13 package GIMP 3.2's
# Debian no longer has; without it one GIMP 3 package serves both. libgexiv2
# also exports some std::string members, so libstdc++ comes first to
# provide them.
ldflags="$(dpkg-buildflags --get LDFLAGS) -Wl,--as-needed -Wl,--push-state,--no-as-needed,-lstdc++,--pop-state"
cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DPELLISAND_WERROR=ON -DPELLISAND_TESTS=OFF \
  -DPELLISAND_BENCHMARKS=OFF -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DPELLISAND_PACKAGE_RELEASE="$release" "$@" >/dev/null
cmake --build "$build" -j"${PELLISAND_JOBS:-$(nproc)}"
rm -rf "$build/packages"
(cd "$build" && cpack >/dev/null)
mkdir -p dist
cp "$build"/packages/*.deb dist/
ls "$build"/packages/*.deb | sed 's|.*/|build-package: dist/|'
