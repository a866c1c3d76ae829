#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file says its licence in its first lines (after a #! line),
# as Debian's and GitHub's licence scanners read it.
set -u
cd "$1" || exit 1
missing=$(find src tests bench fuzz tools .ci -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.sh' -o -name '*.py' -o -name CMakeLists.txt \
     -o -path .ci/run \) -print | sort | while read -r f; do
  head -2 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$f"
done)
head -2 CMakeLists.txt | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || missing+=$'\nCMakeLists.txt'
if [[ -n ${missing//$'\n'/} ]]; then
  echo "no licence line in:"
  echo "$missing"
  exit 1
fi
echo "ok: every source file names its licence"
