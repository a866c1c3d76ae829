#!/usr/bin/env bash
# Installs on Debian 12 what making and checking the Debian packages needs
# beyond tools/install-deps.sh: lintian, file (CPack finds binaries for
# dpkg-shlibdeps with it) and mmdebstrap for the clean test chroots.
set -euo pipefail

packages=(dpkg-dev file lintian mmdebstrap)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "install-package-tools: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
