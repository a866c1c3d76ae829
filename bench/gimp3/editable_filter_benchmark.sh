#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editable high-pass in one headless GIMP 3 session on a generated
# 4000 x 3000 RGB layer, at sigma 64 and 500: the time from a change of the
# filter's xsigma to its result merged into the layer, against the
# plug-in's call with the same settings, and GIMP's memory (resident set of
# the GIMP process) with the filter attached and after the merge. Headless GIMP renders nothing on
# a canvas, so the merge is what makes it compute the filter's whole result.
# The dialog's canvas preview is timed as GIMP composes the image for the
# canvas: a sigma change of the shown filter (undo frozen, as the dialog
# does) until a layer made from the composed image, which renders the whole
# layer at 1:1, against copying it unchanged.
# Runs where GIMP 3 is, e.g. in the GIMP 3.2 chroot:
#   tools/gimp3-chroot.sh --suite testing run -- bash bench/gimp3/editable_filter_benchmark.sh [BUILD_DIR]
# BUILD_DIR (default build-gimp3-release) holds pellisand, the GEGL module
# and pellisand-bench-probe, built with -DPELLISAND_HOST=gimp3.
# PELLISAND_BENCH_ROUNDS (default 3) sets the rounds; the best counts.
# PELLISAND_BENCH_PROCESSORS sets GIMP's "num-processors" (GEGL's threads,
# which the filter follows), e.g. 4 with `taskset -c 0-3`.
set -euo pipefail

build=$(cd "${1:-build-gimp3-release}" && pwd)
for f in "$build/src/hosts/gimp3/pellisand" "$build/src/hosts/gegl/pellisand.so" "$build/bench/pellisand-bench-probe"; do
  [ -e "$f" ] || { echo "missing $f: build pellisand, pellisand-gegl and pellisand-bench-probe" >&2; exit 1; }
done
rounds=${PELLISAND_BENCH_ROUNDS:-3}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "PELLISAND_BENCH_ROUNDS must be a positive whole number" >&2; exit 1; }
processors=${PELLISAND_BENCH_PROCESSORS:-}
[[ -z $processors || $processors =~ ^[1-9][0-9]*$ ]] ||
  { echo "PELLISAND_BENCH_PROCESSORS must be a positive whole number" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GIMP3_DIRECTORY="$work/profile" XDG_DATA_HOME="$work/data"
for f in "$build/src/hosts/gimp3/pellisand" "$build/bench/pellisand-bench-probe"; do
  mkdir -p "$GIMP3_DIRECTORY/plug-ins/$(basename "$f")"
  cp "$f" "$GIMP3_DIRECTORY/plug-ins/$(basename "$f")/"
done
mkdir -p "$XDG_DATA_HOME/gegl-0.4/plug-ins" && cp "$build/src/hosts/gegl/pellisand.so" "$XDG_DATA_HOME/gegl-0.4/plug-ins/"
[[ -z $processors ]] || echo "(num-processors $processors)" >"$GIMP3_DIRECTORY/gimprc"

cat >"$work/bench.py" <<PY
import os, time
from gi.repository import Gimp
pdb = Gimp.get_pdb()
gimp_pid = os.getppid()  # this interpreter is a plug-in of the GIMP process
def resident_mib():
    for line in open('/proc/%d/status' % gimp_pid):
        if line.startswith('VmRSS:'):
            return int(line.split()[1]) / 1024.0
def call(name, **values):
    procedure = pdb.lookup_procedure(name)
    config = procedure.create_config()
    for key, value in values.items():
        if key == 'drawables':
            config.set_core_object_array('drawables', value)
        else:
            config.set_property(key.replace('_', '-'), value)
    result = procedure.run(config)
    assert result.index(0) == Gimp.PDBStatusType.SUCCESS, (name, result.index(1))
img = Gimp.Image.new(4000, 3000, Gimp.ImageBaseType.RGB)
photo = Gimp.Layer.new(img, 'photo', 4000, 3000, Gimp.ImageType.RGB_IMAGE, 100, Gimp.LayerMode.NORMAL)
img.insert_layer(photo, None, 0)
call('pellisand-bench-fill', drawable=photo, seed=7)
def fresh_layer():
    layer = photo.copy()
    img.insert_layer(layer, None, 0)
    return layer
best = {}
# The image as GIMP composes it for the canvas, its filters rendered, at 1:1:
# a colour picked from it may be stale, a layer made from it is not.
def composed():
    Gimp.Layer.new_from_visible(img, img, 'composed').delete()
def attached_gauss(layer, sigma, title):
    f = Gimp.DrawableFilter.new(layer, 'pellisand:highpass', title)
    config = f.get_config()
    config.set_property('method', 'gauss')
    config.set_property('xsigma', sigma)
    config.set_property('ysigma', sigma)
    f.update()
    layer.append_filter(f)
    return f, config
def keep(name, seconds):
    best[name] = min(best.get(name, seconds), seconds)
memory = {'before': resident_mib()}
# Each sigma's filter is changed by one pixel in X, as a spin button steps.
for _ in range($rounds):
  for sigma in (64.0, 500.0):
    layer = fresh_layer()
    f, config = attached_gauss(layer, sigma, 'Pellisand Highpass')
    memory['attached'] = resident_mib()
    start = time.monotonic()
    config.set_property('xsigma', sigma - 1.0)
    f.update()
    layer.merge_filters()
    keep('sigma %g: filter changed, merged' % sigma, time.monotonic() - start)
    memory['merged'] = resident_mib()
    img.remove_layer(layer)
    layer = fresh_layer()
    start = time.monotonic()
    call('plug-in-pellisand', run_mode=Gimp.RunMode.NONINTERACTIVE, image=img, drawables=[layer], method=1,
         xsigma=sigma - 1.0, ysigma=sigma)
    keep('sigma %g: plug-in call, same settings' % sigma, time.monotonic() - start)
    img.remove_layer(layer)
# After the memory readings: composing allocates the image's projection.
for _ in range($rounds):
    for sigma in (16.0, 64.0, 500.0):
        layer = fresh_layer()
        img.undo_freeze()
        f, config = attached_gauss(layer, sigma, 'Pellisand Highpass (Gauss)')
        composed()
        start = time.monotonic()
        composed()
        unchanged = time.monotonic() - start
        start = time.monotonic()
        config.set_property('xsigma', sigma - 1)
        f.update()
        composed()
        keep('canvas preview: sigma %g changed, composed' % sigma, time.monotonic() - start)
        keep('  the composed image copied, unchanged', unchanged)
        f.delete()
        img.undo_thaw()
        img.remove_layer(layer)
with open('$work/results.txt', 'w') as out:
    for name, seconds in best.items():
        out.write('%-42s %7.3f s\n' % (name, seconds))
    for name, mib in memory.items():
        out.write('GIMP resident, %-27s %7.0f MiB\n' % (name, mib))
img.delete()
PY

console=$(bash "$(dirname "$0")/../../tools/gimp3-console.sh") || exit 1
if ! HOME=${HOME:-/root} LANG=C.UTF-8 "$console" -i -d -f --quit --batch-interpreter=python-fu-eval \
     -b "exec(open('$work/bench.py').read())" >"$work/gimp.log" 2>&1; then
  cat "$work/gimp.log" >&2
  exit 1
fi
echo "# $("$console" --version), ${processors:-$(nproc)} threads, load $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$work/results.txt"
