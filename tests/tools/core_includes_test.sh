#!/usr/bin/env bash
# The core must build without any host: no file in its folders may include
# libgimp, GTK, GLib, GEGL or a host's folder.
set -u
src=$1/src
found=$(grep -nE '^#include [<"](libgimp|gtk|glib|gegl|babl|plugin/|dialog/|gimp3/|batch/|preview/)' \
  "$src"/settings "$src"/operations "$src"/planes "$src"/color "$src"/highpass -r)
if [[ -n $found ]]; then
  echo "host includes in the core:"
  echo "$found"
  exit 1
fi
echo "ok: the core includes no host"
