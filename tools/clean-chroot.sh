#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian chroot holding only GIMP (and man-db), as a user's machine would,
# for installing Pellisand's packages the way a user does. Every run starts
# from the clean state: it works in an overlay above the pristine chroot,
# and the overlay is thrown away when the run ends.
#
#   tools/clean-chroot.sh --suite SUITE create          create the pristine chroot, or reuse a ready one
#   tools/clean-chroot.sh --suite SUITE run -- CMD...   run CMD in a fresh overlay, in /src (this source tree, read-only)
#   tools/clean-chroot.sh --suite SUITE path            print the pristine chroot's folder
#
# SUITE is bookworm (Debian 12, GIMP 2.10), trixie (Debian 13, GIMP 3.0) or
# testing (GIMP 3.2). The pristine chroot lives in
# $PELLISAND_CHROOTS/pellisand-clean-SUITE ($PELLISAND_CHROOTS defaults to
# /var/tmp) and is never written after its creation.
# Exit status 3: the chroot could not be created (e.g. no network). Needs root.
set -euo pipefail

suite=${2:-}
[[ ${1:-} == --suite ]] && shift 2 || { echo "usage: $0 --suite SUITE create|run|path" >&2; exit 2; }
case $suite in
  bookworm | trixie | testing) ;;
  *) echo "clean-chroot: unknown suite '$suite' (bookworm, trixie or testing)" >&2; exit 2 ;;
esac
dir=${PELLISAND_CHROOTS:-/var/tmp}/pellisand-clean-$suite
self=$(realpath "$0")
source_tree=$(dirname "$(dirname "$self")")
stamp=$dir/.pellisand-ready
source "$(dirname "$self")/chroot-lib.sh"
packages=(gimp man-db)

create() {
  exec 9>"$dir.lock"
  flock 9
  [[ -f $stamp ]] && return 0
  rm -rf "$dir"
  echo "clean-chroot: creating $dir ($suite, ${packages[*]})"
  make_chroot "$suite" "$dir.partial" "${packages[@]}" || return 3
  mv "$dir.partial" "$dir"
  touch "$stamp"
}

[[ $(id -u) -eq 0 ]] || { echo "clean-chroot: needs root" >&2; exit 1; }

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
    [[ $# -gt 0 ]] || { echo "usage: $0 --suite SUITE run -- CMD..." >&2; exit 2; }
    [[ -f $stamp ]] || create
    overlay=$(mktemp -d "${PELLISAND_CHROOTS:-/var/tmp}/pellisand-clean-$suite.run.XXXXXX")
    trap 'rm -rf "$overlay"' EXIT
    mkdir "$overlay"/{upper,work,root}
    unshare --mount --propagation private -- bash "$self" --suite "$suite" __inside "$overlay" "$@"
    ;;
  __inside)  # in a private mount namespace: nothing stays mounted after it
    overlay=$2
    shift 2
    root=$overlay/root
    mount -t overlay overlay -o "lowerdir=$dir,upperdir=$overlay/upper,workdir=$overlay/work" "$root"
    mount_for_run "$root" "$source_tree"
    mount -o remount,bind,ro "$root/src"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    run_in_chroot "$root" -- "$@"
    ;;
  *)
    sed -n '2,/^set -euo/p' "$self" | sed '$d; s/^# \{0,1\}//'
    exit 2
    ;;
esac
