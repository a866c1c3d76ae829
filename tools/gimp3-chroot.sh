#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian chroot with GIMP 3 and the build tools, for building and testing
# the GIMP 3 host on a Debian 12 machine, which has only GIMP 2.10. The suite
# picks the GIMP: trixie (Debian 13) has GIMP 3.0, testing has GIMP 3.2.
#
#   tools/gimp3-chroot.sh [--suite SUITE] create          create the chroot, or reuse a ready one
#   tools/gimp3-chroot.sh [--suite SUITE] run -- CMD...   run CMD inside, in /src (this source tree)
#   tools/gimp3-chroot.sh [--suite SUITE] path            print the chroot's folder
#
# SUITE is trixie (the default) or testing. Each suite's chroot lives outside
# any clone, in $PELLISAND_CHROOTS/pellisand-gimp3-SUITE ($PELLISAND_CHROOTS
# defaults to /var/tmp). `run` creates it when needed. Each run
# mounts /proc, /sys, /dev, /dev/pts, a fresh /tmp and the source tree in a
# private mount namespace, so concurrent runs from different trees do not
# see each other's /src, and nothing stays mounted when the run ends.
# Exit status 3: the chroot could not be created (e.g. no network).
# Needs root.
set -euo pipefail

suite=trixie
if [[ ${1:-} == --suite ]]; then
  suite=${2:-}
  shift 2 || true
fi
case $suite in
  trixie | testing) ;;
  *) echo "gimp3-chroot: unknown suite '$suite' (trixie or testing)" >&2; exit 2 ;;
esac
dir=${PELLISAND_CHROOTS:-/var/tmp}/pellisand-gimp3-$suite
self=$(realpath "$0")
source_tree=$(dirname "$(dirname "$self")")
stamp=$dir/.pellisand-ready
source "$(dirname "$self")/chroot-lib.sh"

packages=(
  build-essential cmake pkg-config
  gimp libgimp-3.0-dev libgsl-dev libfftw3-dev
  libopenimageio-dev libjpeg-dev libexiv2-dev libwebp-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick
  gegl python3-gi gir1.2-gimp-3.0
  file
)
# The stamp holds the package list the chroot was made with, so that a
# changed list installs what is new instead of counting as ready.
wanted_stamp=$(printf '%s\n' "${packages[@]}")

# A GIMP 3 profile made by one start in the chroot: the tests copy it into
# their fresh profiles, so that each start skips the user installation and
# the query of GIMP's own plug-ins (3 s of a 4 s start alone, 11 s of 12
# with six starts on two cores).
seed_profile=/var/cache/pellisand-gimp3-profile

is_ready() { [[ -f $stamp && $(cat "$stamp") == "$wanted_stamp" && -f $dir$seed_profile/pluginrc ]]; }

make_seed_profile() {
  in_chroot sh -c "rm -rf $seed_profile && data=\$(mktemp -d) &&
    GIMP3_DIRECTORY=$seed_profile XDG_DATA_HOME=\$data \$(bash tools/gimp3-console.sh) -i -d -f --quit \\
      --batch-interpreter=plug-in-script-fu-eval -b '(gimp-message \"seed\")' >/dev/null 2>&1;
    rm -rf \$data; test -f $seed_profile/pluginrc"
}

# Refuses to go on when something is mounted below $1, so that a removal
# never reaches into a bound /dev or source tree.
assert_nothing_mounted_below() {
  if findmnt -rn -o TARGET | grep -q "^$1/"; then
    echo "gimp3-chroot: something is still mounted below $1; unmount it first" >&2
    exit 1
  fi
}

unmount_all() {
  local m
  for m in src tmp dev/pts dev sys proc; do
    if mountpoint -q "$dir/$m"; then umount "$dir/$m" || umount -l "$dir/$m"; fi
  done
}

in_chroot() {  # runs "$@" inside, with the mounts, in a private mount namespace
  unshare --mount --propagation private -- bash "$self" --suite "$suite" __inside "$@"
}

create() {
  exec 9>"$dir.lock"
  flock 9
  is_ready && return 0
  if [[ -f $stamp && $(cat "$stamp") == "$wanted_stamp" ]]; then
    echo "gimp3-chroot: making the tests' GIMP profile in $dir"
    make_seed_profile || return 1
    return 0
  fi
  if [[ ! -f $dir/.pellisand-base ]]; then
    local partial=$dir.partial
    assert_nothing_mounted_below "$partial"
    echo "gimp3-chroot: creating $dir ($suite) from $(host_mirror) (about 1.5 GB)"
    make_chroot "$suite" "$partial" "${packages[@]}" || return 3
    assert_nothing_mounted_below "$dir"
    rm -rf "$dir"
    mv "$partial" "$dir"
    touch "$dir/.pellisand-base"
  else
    echo "gimp3-chroot: installing the changed package list into $dir"
    in_chroot env DEBIAN_FRONTEND=noninteractive sh -c \
      "apt-get update -qq && apt-get install -y -qq --no-install-recommends ${packages[*]} >/dev/null" || return 3
  fi
  make_seed_profile || return 1
  echo "$wanted_stamp" >"$stamp"
}

[[ $(id -u) -eq 0 ]] || { echo "gimp3-chroot: needs root" >&2; exit 1; }

case ${1:-} in
  create)
    create
    ;;
  path)
    echo "$dir"
    ;;
  run)
    shift
    [[ ${1:-} == -- ]] && shift
    [[ $# -gt 0 ]] || { echo "usage: $0 run -- CMD..." >&2; exit 2; }
    is_ready || create
    in_chroot "$@"
    ;;
  __inside)
    shift
    trap unmount_all EXIT
    mount_for_run "$dir" "$source_tree"
    # A clean environment, but the project's own settings pass.
    mapfile -t settings < <(env | grep '^PELLISAND_' || true)
    run_in_chroot "$dir" CI="${CI:-}" PELLISAND_GIMP3_PROFILE_SEED="$seed_profile" "${settings[@]}" -- "$@"
    ;;
  *)
    sed -n '2,/^set -euo/p' "$self" | sed '$d; s/^# \{0,1\}//'
    exit 2
    ;;
esac
