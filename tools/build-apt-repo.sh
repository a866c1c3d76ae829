#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the apt repository of the packages in dist/ (tools/build-packages.sh),
# signed by the maintainer's key, for any static web server or folder to
# serve (docs/install-from-apt.md says how users add it):
#   dist/apt/pool/CODENAME/*.deb                         the packages of each Debian
#   dist/apt/dists/CODENAME/main/binary-amd64/Packages   and Packages.gz
#   dist/apt/dists/CODENAME/Release, InRelease, Release.gpg
#   dist/apt/pellisand-archive-keyring.gpg               the public key users install
# for bookworm, trixie and forky (Debian 12, 13 and testing), each package
# going to the Debian its version names (+deb12, tools/debian-releases.sh).
# The pool keeps what it has: a new version joins the old ones, and apt
# upgrades to it; a published file is never replaced by other bytes.
#
#   tools/build-apt-repo.sh --key KEY_ID [--output DIR] [DEB...]
#   tools/build-apt-repo.sh --key-file FILE [--output DIR] [DEB...]
#     --key KEY_ID     sign with this key of gpg's keyring ($GNUPGHOME or ~/.gnupg)
#     --key-file FILE  sign with the secret key exported to FILE (gpg --export-secret-keys)
#     --output DIR     the repository's folder (default dist/apt)
#     DEB...           the packages to add (default dist/*.deb)
#   PELLISAND_APT_KEY  a key id or a key file, when neither option is given
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/debian-releases.sh

usage() { sed -n '14,20p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
fail() { echo "build-apt-repo: $*" >&2; exit 1; }

key=${PELLISAND_APT_KEY:-}
output=dist/apt
while [[ $# -gt 0 ]]; do
  case $1 in
    --key) [[ $# -ge 2 ]] || usage; key=$2; shift 2 ;;
    --key-file) [[ $# -ge 2 && -f $2 ]] || fail "--key-file needs a file"; key=$2; shift 2 ;;
    --output) [[ $# -ge 2 ]] || usage; output=$2; shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[[ -n $key ]] || { echo "build-apt-repo: no signing key: give --key KEY_ID or --key-file FILE" >&2; usage; }
debs=("$@")
[[ ${#debs[@]} -gt 0 ]] || debs=(dist/*.deb)
[[ -f ${debs[0]} ]] || fail "no packages in dist/: make them first (bash tools/build-packages.sh)"

bash tools/install-package-tools.sh

# A key file is imported into a keyring of its own, so that the
# maintainer's keyring is left as it is.
if [[ -f $key ]]; then
  GNUPGHOME=$(mktemp -d)
  export GNUPGHOME
  trap 'gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$GNUPGHOME"' EXIT
  gpg --batch --quiet --import "$key" || fail "$key holds no key gpg can import"
  key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
  [[ -n $key ]] || fail "the key file holds no secret key to sign with"
fi
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || fail "no secret key '$key' to sign with"

codename_of() {  # the Debian a package's version names: 0.11+deb13 -> trixie
  local version=$1 entry
  for entry in "${debian_releases[@]}"; do
    [[ $version == *"+${entry#*:}" ]] && { echo "${entry%%:*}"; return 0; }
  done
  return 1
}

for deb in "${debs[@]}"; do
  version=$(dpkg-deb --field "$deb" Version) || fail "$deb is no Debian package"
  codename=$(codename_of "$version") || fail "$deb: its version $version names no Debian of tools/debian-releases.sh"
  target=$output/pool/$codename/$(basename "$deb")
  if [[ -e $target ]]; then
    cmp -s "$deb" "$target" ||
      fail "$target is published with other bytes; apt would refuse either: give the package a new version"
    continue
  fi
  mkdir -p "$(dirname "$target")"
  cp "$deb" "$target"
done

gpg --batch --export "$key" >"$output/pellisand-archive-keyring.gpg"
cd "$output"
for entry in "${debian_releases[@]}"; do
  codename=${entry%%:*}
  ls pool/"$codename"/*.deb >/dev/null 2>&1 || fail "no packages for $codename in $output/pool"
  dist=dists/$codename
  rm -rf "$dist"
  mkdir -p "$dist/main/binary-amd64"
  apt-ftparchive packages "pool/$codename" >"$dist/main/binary-amd64/Packages"
  gzip -9 -n -k "$dist/main/binary-amd64/Packages"
  apt-ftparchive \
    -o APT::FTPArchive::Release::Origin=Pellisand -o APT::FTPArchive::Release::Label=Pellisand \
    -o APT::FTPArchive::Release::Suite="$codename" -o APT::FTPArchive::Release::Codename="$codename" \
    -o APT::FTPArchive::Release::Architectures=amd64 -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Description="Pellisand for Debian $codename" \
    release "$dist" >"$dist/Release.new"
  mv "$dist/Release.new" "$dist/Release"
  gpg --batch --yes --local-user "$key" --clearsign --output "$dist/InRelease" "$dist/Release"
  gpg --batch --yes --local-user "$key" --armor --detach-sign --output "$dist/Release.gpg" "$dist/Release"
  # What apt will check: the signature against the key users install.
  gpgv --quiet --keyring ./pellisand-archive-keyring.gpg "$dist/InRelease" 2>/dev/null ||
    fail "the signature of $dist/InRelease does not verify with pellisand-archive-keyring.gpg"
  echo "build-apt-repo: $output/$dist: $(grep -c '^Package:' "$dist/main/binary-amd64/Packages") packages"
done
