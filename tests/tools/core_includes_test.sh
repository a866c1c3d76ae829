#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The house in one direction: core <- run <- hosts, and the batch tool
# beside the hosts. No file may include from a wing above its own, nothing
# below the hosts includes a toolkit, and within the batch tool each folder
# includes only the folders before it in `batch_order`.
set -u
src=$1/src
toolkits='libgimp|libgimpui|libgimpwidgets|gtk|gdk|glib|gio|gegl|babl'
# Lowest first: the files' metadata, their codecs and OpenImageIO's module,
# the run's plan, its report, the schedule, the engines, the command line.
batch_order=(metadata codecs oiio plan report schedule engine gimp_route cli docs)
status=0

# check WHAT FORBIDDEN FOLDER...: no #include in FOLDER matches FORBIDDEN.
check() {
  local what=$1 forbidden=$2 found folder
  shift 2
  for folder in "$@"; do
    # A folder that moved away must fail here, not pass unread.
    if [[ ! -d $folder ]]; then
      echo "no folder $folder (the layout changed: update this test)"
      status=1
    fi
  done
  found=$(grep -rnE "^#include [<\"]($forbidden)" "$@")
  if [[ -n $found ]]; then
    echo "includes from above in $what:"
    echo "$found"
    status=1
  fi
}

check "the core" "$toolkits|run/|hosts/|batch/" "$src/core"
check "the run" "$toolkits|hosts/|batch/" "$src/run"
check "the hosts' shared preview" "$toolkits|hosts/gimp2|hosts/gimp3|hosts/gegl|batch/" "$src/hosts/common/preview"
check "the hosts" "batch/" "$src/hosts"
check "the batch tool" "hosts/" "$src/batch"

for ((i = 0; i < ${#batch_order[@]}; ++i)); do
  above=$(IFS='|'; echo "${batch_order[*]:i+1}")
  [[ -n $above ]] && check "batch/${batch_order[i]}" "batch/($above)/" "$src/batch/${batch_order[i]}"
done
placed=" ${batch_order[*]} "
for folder in "$src"/batch/*/; do
  name=$(basename "$folder")
  [[ $placed == *" $name "* ]] || { echo "batch/$name has no place in batch_order"; status=1; }
done

[[ $status -eq 0 ]] && echo "ok: core, run, hosts and the batch tool's folders include nothing above them"
exit $status
