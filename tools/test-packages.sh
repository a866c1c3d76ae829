#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages of every Debian (tools/build-packages.sh) and
# tests them as a user installs them, each Debian in clean chroots holding
# only GIMP (tools/clean-chroot.sh, reset for every run): pellisand-gimp2
# and pellisand-batch on Debian 12, pellisand-gimp3 and pellisand-batch on
# Debian 13 and on testing.
# - From dist/, all of that Debian's packages together: each install must
#   bring every dependency, each package must work (GIMP with a fresh
#   profile runs plug-in-pellisand; pellisand-batch --help, its manual page
#   and completion), and purging leaves no file behind
#   (tools/check-installed-packages.sh).
# - From the apt repository (tools/build-apt-repo.sh), signed by a throwaway
#   key made here and served over HTTP on the loopback (tools/serve-folder.pl):
#   added as a user adds it, installed by name, then upgraded
#   to a bumped version built into the same repository, with the user's GIMP
#   profiles left as they were, and purged (tools/check-apt-repository.sh).
# Needs root and network.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build-packages.sh

# The bumped version: this tree with its version one step on, built in a
# copy of its own (the builds of both then live side by side).
scratch=$(mktemp -d)
trap 'gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
bumped=$scratch/bumped
mkdir "$bumped"
tar -C . --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -C "$bumped" -xf -
sed -i -E 's/^(project\(pellisand VERSION [0-9.]+)/\1.1/' "$bumped/CMakeLists.txt"
grep -q '^project(pellisand VERSION [0-9.]*\.1 ' "$bumped/CMakeLists.txt"
echo "test-packages: building the bumped version $(sed -nE 's/^project\(pellisand VERSION ([0-9.]+).*/\1/p' "$bumped/CMakeLists.txt")"
bash "$bumped/tools/build-packages.sh" >"$scratch/bumped-build.log" 2>&1 || { cat "$scratch/bumped-build.log"; exit 1; }

# The repository as the maintainer makes it, first from a key file, then,
# with the bumped packages added, from the key's id; the chroots see both
# states below /src.
export GNUPGHOME=$scratch/gnupg
mkdir -m 0700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'Pellisand test repository <test@pellisand.invalid>' ed25519 sign 1d \
  2>/dev/null
gpg --batch --armor --export-secret-keys >"$scratch/signing-key.asc"
key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
repositories=dist/test-apt
rm -rf "$repositories"
bash tools/build-apt-repo.sh --key-file "$scratch/signing-key.asc" --output "$repositories/first"
cp -a "$repositories/first" "$repositories/newer"
bash tools/build-apt-repo.sh --key "$key" --output "$repositories/newer" "$bumped"/dist/*.deb

failed=0
# A version published once keeps its bytes: a rebuild of it, with other
# bytes, is refused, since apt would refuse the one or the other.
republished=$scratch/republished
cp -a "$repositories/first" "$republished"
printf 'rebuilt' >>"$(ls "$republished"/pool/trixie/pellisand-batch_*.deb)"
if bash tools/build-apt-repo.sh --key "$key" --output "$republished" >"$scratch/republished.log" 2>&1 ||
  ! grep -q 'is published with other bytes' "$scratch/republished.log"; then
  cat "$scratch/republished.log"
  echo "FAILED: build-apt-repo.sh refuses a published package's version with other bytes"
  failed=1
else
  echo "ok: build-apt-repo.sh refuses a published package's version with other bytes"
fi
in_clean_chroot() {  # suite, then the packages
  echo "test-packages: Debian $1, from dist/: ${*:2}"
  bash tools/clean-chroot.sh --suite "$1" run -- bash tools/check-installed-packages.sh "${@:2}" || failed=1
  echo "test-packages: Debian $1, from the apt repository, then upgraded: ${*:2}"
  bash tools/clean-chroot.sh --suite "$1" run -- \
    bash tools/check-apt-repository.sh "$repositories/first" "$repositories/newer" "${@:2}" || failed=1
}
in_clean_chroot bookworm pellisand-gimp2 pellisand-batch
in_clean_chroot trixie pellisand-gimp3 pellisand-batch
in_clean_chroot testing pellisand-gimp3 pellisand-batch
rm -rf "$repositories"
echo "test-packages: $([[ $failed == 0 ]] && echo "every package installs, upgrades, works and leaves nothing behind" || echo FAILED)"
exit "$failed"
