#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page and the bash completion made at build time, used as a
# user would: the page renders without warnings and names every option of
# --help, Tab completes options, files and folders, and --version shows the
# project's version.
#   batch_docs_test.sh PELLISAND_BATCH DOCS_FOLDER PROJECT_VERSION
set -u
batch=$1 docs=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/checks.sh"

check "--version shows the project's version" test "$("$batch" --version)" = "pellisand-batch $version"

page=$docs/pellisand-batch.1
MANWIDTH=100 LANG=C.UTF-8 man --warnings -l "$page" >"$work/page.txt" 2>"$work/warnings.txt"
check "the page renders" test -s "$work/page.txt"
check "the page renders without warnings" test ! -s "$work/warnings.txt"
check "the gzipped page is the page" cmp -s "$page" <(gzip -dc "$page.gz")
check "the page's header names the version" grep -q "pellisand-batch $version" "$work/page.txt"
options=$("$batch" --help | grep -oE '^  -[^ ]*( [^ ]*)?(, --?[^ ]*)*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u)
missing=$(for o in $options; do grep -qF -- "$o" "$work/page.txt" || echo "$o"; done)
check "the page names every option of --help (missing: ${missing:-none})" test -z "$missing"
check "--help lists options at all" test "$(wc -w <<<"$options")" -gt 10

# Completes the words given as the line's last, with the current folder $work.
complete_line() {
  (
    cd "$work/files" || exit 1
    source "$docs/pellisand-batch.bash-completion"
    COMP_WORDS=(pellisand-batch "$@")
    COMP_CWORD=$#
    _pellisand_batch
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
  )
}
mkdir -p "$work/files/photos" "$work/files/prints"
touch "$work/files/plain.png" "$work/files/-odd.png"
check "options by their start" test "$(complete_line --g)" = "--gauss --gimp "
check "the version option" test "$(complete_line --vers)" = "--version "
check "a file after --color" test "$(complete_line --color pl)" = "plain.png "
check "folders only after -o" test "$(complete_line -o p)" = "photos prints "
check "folders only after --output" test "$(complete_line --gauss --output pr)" = "prints "
check "nothing after a number's option" test "$(complete_line --sigma "")" = " "
check "files for the inputs" test "$(complete_line -o out p)" = "photos plain.png prints "
check "after -- a dash starts a file" test "$(complete_line -- -o)" = "-odd.png "

exit $((failures > 0))
