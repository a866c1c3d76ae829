#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs on Debian 12 what making and checking the Debian packages needs
# beyond tools/install-deps.sh: lintian, file (CPack finds binaries for
# dpkg-shlibdeps with it), mmdebstrap for the clean test chroots, and
# apt-ftparchive (apt-utils) and gpg (gnupg) for the apt repository
# (tools/build-apt-repo.sh).
set -euo pipefail

exec bash "$(dirname "$0")/install-deps.sh" dpkg-dev file lintian mmdebstrap apt-utils gnupg
