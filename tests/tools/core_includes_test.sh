#!/usr/bin/env bash
# The house in one direction: the core builds without any host or the run
# above it, the run and the preview without any host or toolkit. No file in
# a layer's folders may include what sits above it.
set -u
src=$1/src
hosts='libgimp|gtk|glib|gegl|babl|plugin/|gimp3/|gegl/|batch/'
status=0
check() {
  local layer=$1 forbidden=$2
  shift 2
  local found
  found=$(grep -nE "^#include [<\"]($forbidden)" "$@" -r)
  if [[ -n $found ]]; then
    echo "includes from above in the $layer:"
    echo "$found"
    status=1
  fi
}
check core "$hosts|run/|preview/" "$src"/settings "$src"/operations "$src"/planes "$src"/color "$src"/highpass
check run "$hosts|preview/" "$src"/run
check preview "$hosts" "$src"/preview
[[ $status -eq 0 ]] && echo "ok: core, run and preview include nothing above them"
exit $status
