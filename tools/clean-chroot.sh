#!/usr/bin/env bash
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
packages=(gimp man-db)

# The host's own Debian mirror, as its apt sources name it.
host_mirror() {
  local uri
  uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v -- '-security' | head -n1 || true)
  [[ -n $uri ]] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v -- '-security' | head -n1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

create() {
  exec 9>"$dir.lock"
  flock 9
  [[ -f $stamp ]] && return 0
  command -v mmdebstrap >/dev/null || {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap >/dev/null
  } || return 3
  local partial=$dir.partial include
  include=$(IFS=,; echo "${packages[*]}")
  rm -rf "$partial" "$dir"
  echo "clean-chroot: creating $dir ($suite, ${packages[*]})"
  # A dated mirror's testing Release file may be past its Valid-Until date.
  mmdebstrap --quiet --variant=apt --dpkgopt=force-unsafe-io \
    --aptopt='Acquire::Check-Valid-Until "false"' \
    --include="$include" "$suite" "$partial" "$(host_mirror)" ||
    { rm -rf "$partial"; return 3; }
  mv "$partial" "$dir"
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
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs tmpfs "$root/tmp"
    mkdir -p "$root/src"
    mount --bind "$source_tree" "$root/src"
    mount -o remount,bind,ro "$root/src"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" env -i HOME=/root LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin \
      TERM="${TERM:-dumb}" sh -c 'cd /src && exec "$@"' sh "$@"
    ;;
  *)
    sed -n '2,/^set -euo/p' "$self" | sed '$d; s/^# \{0,1\}//'
    exit 2
    ;;
esac
