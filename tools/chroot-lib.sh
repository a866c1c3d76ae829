# SPDX-License-Identifier: GPL-3.0-or-later
# What both chroot scripts share (tools/gimp3-chroot.sh, tools/clean-chroot.sh):
# the mirror to make a chroot from, making it, the mounts a run needs and
# the clean environment it runs in. Sourced, not run.

# The host's own Debian mirror, as its apt sources name it.
host_mirror() {
  local uri
  uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v -- '-security' | head -n1 || true)
  [[ -n $uri ]] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v -- '-security' | head -n1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

# make_chroot SUITE FOLDER PACKAGE...: a Debian SUITE in FOLDER (made anew)
# holding the packages, from the host's mirror; status 3 when it cannot be
# made (no network, no mmdebstrap).
make_chroot() {
  local suite=$1 folder=$2 include
  shift 2
  command -v mmdebstrap >/dev/null || {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap >/dev/null
  } || return 3
  include=$(IFS=,; echo "$*")
  rm -rf "$folder"
  # A dated mirror's testing Release file may be past its Valid-Until date;
  # the chroots only build and test, so its age does not matter.
  mmdebstrap --quiet --variant=apt --dpkgopt=force-unsafe-io \
    --aptopt='Acquire::Check-Valid-Until "false"' \
    --include="$include" "$suite" "$folder" "$(host_mirror)" ||
    { rm -rf "$folder"; return 3; }
}

# mount_for_run ROOT SOURCE: /proc, /sys, /dev, /dev/pts, a fresh /tmp and
# the source tree as /src below ROOT. Call it in a private mount namespace
# (unshare --mount --propagation private), so that nothing stays mounted.
mount_for_run() {
  local root=$1 source=$2
  mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
  mountpoint -q "$root/sys" || mount -t sysfs sysfs "$root/sys"
  mountpoint -q "$root/dev" || mount --bind /dev "$root/dev"
  mountpoint -q "$root/dev/pts" || mount --bind /dev/pts "$root/dev/pts"
  mountpoint -q "$root/tmp" || mount -t tmpfs tmpfs "$root/tmp"
  mkdir -p "$root/src"
  mountpoint -q "$root/src" || mount --bind "$source" "$root/src"
}

# run_in_chroot ROOT [NAME=VALUE...] -- CMD...: CMD in ROOT, in /src, with
# a clean environment but for the settings given.
run_in_chroot() {
  local root=$1 settings=()
  shift
  while [[ $# -gt 0 && $1 != -- ]]; do settings+=("$1"); shift; done
  shift
  chroot "$root" env -i HOME=/root LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin \
    TERM="${TERM:-dumb}" "${settings[@]}" sh -c 'cd /src && exec "$@"' sh "$@"
}
