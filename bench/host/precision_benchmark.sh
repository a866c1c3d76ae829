#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times Pellisand on a 4000 x 3000 RGB layer at 16 bits against the same
# layer at 8 bits, inside one headless GIMP 2.10 session, and what gegl_init
# alone costs a plug-in process; then, in a second session, the peak memory
# of a 16-bit call.
#   bench/host/precision_benchmark.sh [BUILD_DIR] [RESULTS_FILE]
# BUILD_DIR (default build) holds pellisand and pellisand-bench-probe, built
# with -DCMAKE_BUILD_TYPE=Release. PELLISAND_BENCH_ROUNDS (default 5).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
results=${2:-}
for f in "$build/src/hosts/gimp2/pellisand" "$build/bench/pellisand-bench-probe"; do
  [ -x "$f" ] || { echo "missing $f: build the pellisand and pellisand-bench-probe targets" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GIMP2_DIRECTORY="$work/profile"
mkdir -p "$GIMP2_DIRECTORY"/{plug-ins,gradients,patterns,brushes,palettes,fonts}
cp "$build/src/hosts/gimp2/pellisand" "$build/bench/pellisand-bench-probe" "$GIMP2_DIRECTORY/plug-ins/"
stamps="$work/stamps.txt"
rounds=${PELLISAND_BENCH_ROUNDS:-5}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "PELLISAND_BENCH_ROUNDS must be a positive whole number" >&2; exit 1; }

prelude=$(cat <<SCM
  (define (stamp label) (pellisand-bench-stamp 1 label "$stamps"))
  (define (photo w h seed precision)
    (let* ((img (car (gimp-image-new w h 0)))
           (l (car (gimp-layer-new img w h 0 "photo" 100 0))))
      (gimp-image-insert-layer img l 0 -1)
      (plug-in-plasma 1 img l seed 2.5)
      (if (not (= precision 150)) (gimp-image-convert-precision img precision))
      img))
  (define (layer-of img) (car (gimp-image-get-active-layer img)))
  (define (gauss img l) (plug-in-pellisand 1 img l 1 -1 0 64.0 64.0 2.0 3 3 10000 0))
  (define (polynome img l) (plug-in-pellisand 1 img l 2 -1 0 64.0 64.0 2.0 3 3 10000 0))
  (define (color tmpl) (lambda (img l) (plug-in-pellisand 1 img l 0 tmpl 0 2.0 2.0 2.0 3 3 10000 0)))
SCM
)
script=$(cat <<SCM
(begin
  $prelude
  (define (repeat n f) (if (> n 0) (begin (f) (repeat (- n 1) f))))
  (define (timed label src op)
    (let* ((img (car (gimp-image-duplicate src))) (l (layer-of img)))
      (stamp (string-append label " start"))
      (op img l)
      (stamp (string-append label " end"))
      (gimp-image-delete img)))
  (define u8 (photo 4000 3000 7 150))
  (define u16 (photo 4000 3000 7 250))
  (define tmpl8 (layer-of (photo 4000 3000 11 150)))
  (define tmpl16 (layer-of (photo 4000 3000 11 250)))
  (repeat 5 (lambda () (timed "empty" u8 (lambda (img l) #t))))
  (repeat $rounds
    (lambda ()
      (pellisand-bench-gegl-init 1 "$stamps")
      (for-each
        (lambda (layer)
          (let ((src (car layer)) (bits (cadr layer)) (tmpl (caddr layer)))
            (timed (string-append "io-floor/" bits) src (lambda (img l) (pellisand-bench-copy 1 img l)))
            (timed (string-append "gauss-highpass/" bits) src gauss)
            (timed (string-append "polynome/" bits) src polynome)
            (timed (string-append "color-noblur/" bits) src (color tmpl))))
        (list (list u8 "8-bit" tmpl8) (list u16 "16-bit" tmpl16))))))
SCM
)

log="$work/gimp.log"
run_gimp() {
  if ! gimp-console -i -d -f -c --batch-interpreter plug-in-script-fu-eval -b "$1" -b '(gimp-quit 0)' \
       >"$log" 2>&1 || ! grep -q "batch command executed successfully" "$log"; then
    cat "$log" >&2
    exit 1
  fi
}
run_gimp "$script"

# Peak resident memory of the plug-in process, through GIMP's debug wrapper.
peaks="$work/peaks.txt"
wrapper="$work/peak.sh"
printf '#!/bin/sh\nexec /usr/bin/time -f "%%M" -a -o "%s" "$@"\n' "$peaks" >"$wrapper"
chmod +x "$wrapper"
GIMP_PLUGIN_DEBUG_WRAP=pellisand GIMP_PLUGIN_DEBUG_WRAPPER="$wrapper" run_gimp "(begin $prelude
  (define u16 (photo 4000 3000 7 250))
  (define tmpl16 (layer-of (photo 4000 3000 11 250)))
  (gauss u16 (layer-of u16)) (polynome u16 (layer-of u16)) ((color tmpl16) u16 (layer-of u16)))"

python3 - "$stamps" "$peaks" "$results" <<'PY'
import sys, collections
starts, best = {}, collections.OrderedDict()
for line in open(sys.argv[1]):
    label, t = line.rsplit(" ", 1)
    name, edge = label.rsplit(" ", 1)
    if edge == "start":
        starts[name] = float(t)
    else:
        d = float(t) - starts.pop(name)
        best[name] = min(best.get(name, d), d)
overhead = best.pop("empty")
t = collections.OrderedDict((name, max(0.0, d - overhead)) for name, d in best.items())
out = ["# case seconds   (best of the repetitions, less %.3f s for the two stamps)" % overhead]
out += ["%-28s %8.3f" % row for row in t.items()]
init = t["gegl-init"]
for case in ("io-floor", "gauss-highpass", "polynome", "color-noblur"):
    a, b = t[case + "/16-bit"], t[case + "/8-bit"]
    out.append("# %-14s 16-bit / 8-bit %5.2f, less gegl_init %5.2f" % (case, a / b, (a - init) / b))
peaks = [int(x) for x in open(sys.argv[2]).read().split()]
out.append("# peak RSS of the 16-bit calls (Gauss, Polynome, colour), MiB: " +
           ", ".join("%.0f" % (p / 1024) for p in peaks))
text = "\n".join(out) + "\n"
sys.stdout.write(text)
if sys.argv[3]:
    open(sys.argv[3], "w").write(text)
PY
