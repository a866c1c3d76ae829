#!/bin/bash
# Times Pellisand inside one headless GIMP 3 session on a generated
# 4000 x 3000 RGB layer, against GIMP 3's own Gaussian blur
# (gegl:gaussian-blur, merged as a drawable filter) and the plug-in's own
# GEGL read and write of the layer (read2-write: after reading the template). Runs where GIMP 3 is, e.g. in the chroot:
#   tools/gimp3-chroot.sh run -- bash bench/gimp3/host_benchmark.sh [BUILD_DIR] [RESULTS_FILE]
# BUILD_DIR (default build-gimp3-release) holds pellisand and
# pellisand-bench-probe built with -DPELLISAND_HOST=gimp3
# -DCMAKE_BUILD_TYPE=Release. Each case runs on a fresh duplicate of the
# layer; the best of the rounds counts, less the cost of two stamps with
# nothing between them. GIMP's start-up is not timed.
# PELLISAND_BENCH_ROUNDS (default 3) sets the rounds.
set -euo pipefail

build=$(cd "${1:-build-gimp3-release}" && pwd)
results=${2:-}
for f in "$build/src/hosts/gimp3/pellisand" "$build/bench/pellisand-bench-probe"; do
  [ -x "$f" ] || { echo "missing $f: build the pellisand and pellisand-bench-probe targets" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GIMP3_DIRECTORY="$work/profile"
for f in "$build/src/hosts/gimp3/pellisand" "$build/bench/pellisand-bench-probe"; do
  mkdir -p "$GIMP3_DIRECTORY/plug-ins/$(basename "$f")"
  cp "$f" "$GIMP3_DIRECTORY/plug-ins/$(basename "$f")/"
done
stamps="$work/stamps.txt"
rounds=${PELLISAND_BENCH_ROUNDS:-3}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "PELLISAND_BENCH_ROUNDS must be a positive whole number" >&2; exit 1; }

# Our kernel exp(-(d/sigma)^2) has the standard deviation sigma / sqrt(2):
# sigma 64 is GEGL's std-dev 45.25. GEGL's std-dev 64 is timed too.
script=$(cat <<SCM
(begin
  (define (stamp label) (pellisand-bench-stamp #:label label #:file "$stamps"))
  (define (photo w h seed)
    (let* ((img (car (gimp-image-new w h RGB)))
           (l (car (gimp-layer-new img "photo" w h RGB-IMAGE 100 LAYER-MODE-NORMAL))))
      (gimp-image-insert-layer img l 0 0)
      (pellisand-bench-fill #:drawable l #:seed seed)
      img))
  (define (layer-of img) (vector-ref (car (gimp-image-get-layers img)) 0))
  (define (repeat n f) (if (> n 0) (begin (f) (repeat (- n 1) f))))
  (define (timed label src op)
    (let* ((img (car (gimp-image-duplicate src))) (l (layer-of img)))
      (stamp (string-append label " start"))
      (op img l)
      (stamp (string-append label " end"))
      (gimp-image-delete img)))
  (define (pellisand img l method . more)
    (apply plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector l) #:method method more))

  (define main (photo 4000 3000 7))
  (define tmpl-img (photo 4000 3000 11))
  (define tmpl (layer-of tmpl-img))
  (repeat 5 (lambda () (timed "empty" main (lambda (img l) #t))))
  ; Rounds of every case in turn, so that a slow spell of a shared machine
  ; falls on all of them alike.
  (repeat $rounds
    (lambda ()
      (timed "read-write" main (lambda (img l) (pellisand-bench-copy #:drawable l)))
      (timed "read2-write" main (lambda (img l) (pellisand-bench-copy #:drawable l #:also-read tmpl)))
      (timed "color-noblur" main (lambda (img l) (pellisand img l 0 #:template tmpl #:color-blur 0)))
      (timed "color-blur2" main
             (lambda (img l) (pellisand img l 0 #:template tmpl #:color-blur 1 #:xsigma 2.0 #:ysigma 2.0)))
      (timed "polynome" main (lambda (img l) (pellisand img l 2)))
      (timed "gauss-highpass/sigma64" main (lambda (img l) (pellisand img l 1 #:xsigma 64.0 #:ysigma 64.0)))
      (timed "gimp3-blur/sd45.25" main (lambda (img l) (pellisand-bench-gimp-blur #:drawable l #:std-dev 45.2548)))
      (timed "gimp3-blur/sd64" main (lambda (img l) (pellisand-bench-gimp-blur #:drawable l #:std-dev 64.0)))))
  (gimp-image-delete tmpl-img)
  (gimp-image-delete main))
SCM
)

log="$work/gimp.log"
console=$(bash "$(dirname "$0")/../../tools/gimp3-console.sh") || exit 1
if ! HOME=${HOME:-/root} LANG=C.UTF-8 "$console" -i -d -f --quit \
     --batch-interpreter=plug-in-script-fu-eval -b "$script" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

python3 - "$stamps" "$results" <<'PY'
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
rows = [(name, max(0.0, d - overhead)) for name, d in best.items()]
out = ["# case seconds   (best of the rounds, less %.3f s for the two stamps)" % overhead]
out += ["%-28s %8.3f" % row for row in rows]
t = dict(rows)
def ratio(a, b, text):
    if a in t and b in t and t[b] > 0:
        out.append("# %-62s %6.2f" % (text, t[a] / t[b]))
ratio("gauss-highpass/sigma64", "gimp3-blur/sd45.25", "Gauss high-pass sigma 64 / GIMP 3 blur, same sd (45.25)")
ratio("gauss-highpass/sigma64", "gimp3-blur/sd64", "Gauss high-pass sigma 64 / GIMP 3 blur std-dev 64")
ratio("polynome", "gimp3-blur/sd45.25", "Polynome high-pass defaults / GIMP 3 blur (sd 45.25)")
ratio("color-noblur", "read-write", "colour adjustment, no blur / read and write")
ratio("color-noblur", "read2-write", "colour adjustment, no blur / read of template and layer, write")
ratio("color-blur2", "read-write", "colour adjustment, blur sigma 2 / read and write")
text = "\n".join(out) + "\n"
sys.stdout.write(text)
if sys.argv[2]:
    open(sys.argv[2], "w").write(text)
PY
