# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian releases the packages are built for, each with the suffix of
# the packages' versions there (0.11+deb13): one build per release, since
# each links that release's libraries (OpenImageIO, Exiv2). The suffixes
# sort as the releases do, so that upgrading Debian upgrades the packages.
# Sourced, not run.
debian_releases=(bookworm:deb12 trixie:deb13 forky:deb14)

# release_suffix CODENAME: deb13 for trixie; status 1 for an unknown one.
release_suffix() {
  local entry
  for entry in "${debian_releases[@]}"; do
    [[ ${entry%%:*} == "$1" ]] && { echo "${entry#*:}"; return 0; }
  done
  echo "debian-releases: no packages are made for Debian '$1' (tools/debian-releases.sh)" >&2
  return 1
}

# This system's codename (testing's too: forky).
this_codename() { (. /etc/os-release && echo "$VERSION_CODENAME"); }
