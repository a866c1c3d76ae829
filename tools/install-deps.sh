#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Pellisand needs on Debian 12:
# GIMP 2.10 as the host only, its plug-in libraries, GSL, FFTW3, libpng, libjpeg and
# OpenImageIO for the batch tool's files (libwebp where OpenImageIO changes
# WebP pixels) and Exiv2 for their metadata, and the test tools (exiv2
# and exiftool give the metadata tests their inputs and read their results,
# oiiotool and idiff make and compare the lossless round trip's files;
# Slurm and munge run the batch tool's job-array test on a Slurm of its own,
# iproute2 brings up the loopback of that test's network namespace).
#   tools/install-deps.sh              those packages
#   tools/install-deps.sh PACKAGE...   just these (as tools/install-package-tools.sh asks)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  gimp libgimp2.0-dev libgtk2.0-dev libgsl-dev libfftw3-dev
  libopenimageio-dev libpng-dev zlib1g-dev libjpeg-dev libexiv2-dev libwebp-dev openimageio-tools
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick valgrind man-db exiv2 libimage-exiftool-perl
  clang libclang-rt-14-dev
  slurmctld slurmd slurm-client munge iproute2
)
[[ $# -eq 0 ]] || packages=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
