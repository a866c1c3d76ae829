#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a clean chroot (tools/clean-chroot.sh): adds Pellisand's apt
# repository as docs/install-from-apt.md tells a user to (its key in
# /etc/apt/keyrings, a .sources file naming it), installs the given packages
# by name and checks that they work; then the same repository gains a newer
# version, `apt-get upgrade` must bring it without touching the user's GIMP
# profiles (the plug-in's last values live there), the newer packages must
# work, and purging must leave nothing behind (tools/package-checks.sh).
#   tools/check-apt-repository.sh REPOSITORY NEWER_REPOSITORY PACKAGE...
# The repositories are folders below /src made by tools/build-apt-repo.sh:
# the newer one is the first with the bumped version built into it.
set -u
source "$(dirname "$0")/package-checks.sh"
repository=$1 newer=$2
shift 2
codename=$(this_codename)

# The folder a static web server serves the repository from, on this
# machine's loopback; the newer state takes the folder's place.
served=$work/apt
serve() { rm -rf "$served" && cp -a "$1" "$served"; }
serve "/src/$repository"
perl tools/serve-folder.pl "$served" >"$work/port" &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
address=http://127.0.0.1:$(cat "$work/port")
# apt-get update must take the repository whole: a bad signature or a
# missing file is only a warning to it.
apt_update() {
  apt-get update >"$work/update.log" 2>&1 && ! grep -E '^(W|E|Err):' "$work/update.log" ||
    { cat "$work/update.log"; return 1; }
}
installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }
# Every file of the user's profiles and results, with its checksum.
home_files() { (cd "$home" && find . -type f -exec sha256sum {} + | sort -k 2); }

# The system is up to date first, so that the upgrade below brings only
# the repository's new version.
apt-get update -qq && apt-get upgrade -y -qq >/dev/null || exit 1
install -d -m 0755 /etc/apt/keyrings
install -m 0644 "$served/pellisand-archive-keyring.gpg" /etc/apt/keyrings/pellisand.gpg
cat >/etc/apt/sources.list.d/pellisand.sources <<EOF
Types: deb
URIs: $address
Suites: $codename
Components: main
Signed-By: /etc/apt/keyrings/pellisand.gpg
EOF
check "apt-get update takes the repository of $codename, signed by its key" apt_update
remember_the_system

apt-get install -y -qq "$@" >"$work/install.log" 2>&1
check "apt-get install $* from the repository brings every dependency" test $? -eq 0 || cat "$work/install.log"
declare -A before
for package in "$@"; do before[$package]=$(installed_version "$package"); done
check_packages_work "$@"
home_files >"$work/home-before"
check "the GIMP profiles hold GIMP's pluginrc and parasiterc" \
  sh -c "grep -q '/pluginrc\$' '$work/home-before' && grep -q '/parasiterc\$' '$work/home-before'"

serve "/src/$newer"
check "apt-get update takes the repository's newer state" apt_update
apt-get upgrade -y -qq >"$work/upgrade.log" 2>&1
check "apt-get upgrade" test $? -eq 0 || cat "$work/upgrade.log"
for package in "$@"; do
  now=$(installed_version "$package")
  check "apt-get upgrade brought $package ${before[$package]} -> $now" \
    dpkg --compare-versions "$now" gt "${before[$package]}"
done
home_files >"$work/home-after"
check "the upgrade left every file of the user's GIMP profiles as it was" \
  diff "$work/home-before" "$work/home-after"
check_packages_work "$@"
check_purge_leaves_nothing "$@"
exit $((failures > 0))
