#!/bin/bash
# Times Pellisand inside one headless GIMP 2.10 session, against GIMP's own
# Gaussian blur and the pixel-region I/O floor, on generated RGB layers.
#   bench/host/host_benchmark.sh [BUILD_DIR] [RESULTS_FILE]
# BUILD_DIR holds a built pellisand and bench/pellisand_bench_probe (build it
# with -DCMAKE_BUILD_TYPE=Release). Every case runs on a fresh duplicate of
# the layer; the best of the repetitions counts, less the cost of two stamps
# with nothing between them. GIMP's start-up is not timed.
# PELLISAND_BENCH_ROUNDS (default 5) sets the rounds on the 4000 x 3000 layer;
# PELLISAND_BENCH_PROCESSORS sets GIMP's "num-processors" (which the plug-in
# follows), e.g. 4 with `taskset -c 0-3` for a four-core laptop.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
results=${2:-}
for f in "$build/src/hosts/gimp2/pellisand" "$build/bench/pellisand_bench_probe"; do
  [ -x "$f" ] || { echo "missing $f: build the pellisand and pellisand_bench_probe targets" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GIMP2_DIRECTORY="$work/profile"
mkdir -p "$GIMP2_DIRECTORY"/{plug-ins,gradients,patterns,brushes,palettes,fonts}
cp "$build/src/hosts/gimp2/pellisand" "$build/bench/pellisand_bench_probe" "$GIMP2_DIRECTORY/plug-ins/"
processors=${PELLISAND_BENCH_PROCESSORS:-}
if [[ -n $processors ]]; then
  [[ $processors =~ ^[1-9][0-9]*$ ]] || { echo "PELLISAND_BENCH_PROCESSORS must be a positive whole number" >&2; exit 1; }
  echo "(num-processors $processors)" >"$GIMP2_DIRECTORY/gimprc"
fi
stamps="$work/stamps.txt"
rounds=${PELLISAND_BENCH_ROUNDS:-5}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "PELLISAND_BENCH_ROUNDS must be a positive whole number" >&2; exit 1; }

# plug-in-gauss takes a radius; its standard deviation is radius / sqrt(2 ln 255).
# Ours is sigma / sqrt(2), so the same blur has radius sigma * sqrt(ln 255).
script=$(cat <<SCM
(begin
  (define (stamp label) (pellisand-bench-stamp 1 label "$stamps"))
  (define (photo w h seed)
    (let* ((img (car (gimp-image-new w h 0)))
           (l (car (gimp-layer-new img w h 0 "photo" 100 0))))
      (gimp-image-insert-layer img l 0 -1)
      (plug-in-plasma 1 img l seed 2.5)
      img))
  (define (layer-of img) (car (gimp-image-get-active-layer img)))
  (define (repeat n f) (if (> n 0) (begin (f) (repeat (- n 1) f))))
  (define (timed label src reps op)
    (repeat reps
      (lambda ()
        (let* ((img (car (gimp-image-duplicate src))) (l (layer-of img)))
          (stamp (string-append label " start"))
          (op img l)
          (stamp (string-append label " end"))
          (gimp-image-delete img)))))
  (define (gauss-radius sigma) (* sigma (sqrt (log 255))))
  (define (size-label what w h) (string-append what "@" (number->string w) "x" (number->string h)))
  (define (sigma-label what s) (string-append what "/sigma" (number->string s)))

  (define main (photo 4000 3000 7))
  (define tmpl (layer-of (photo 4000 3000 11)))
  (timed "empty" main 5 (lambda (img l) #t))
  ; Rounds of every case in turn, so that a slow spell of a shared machine
  ; falls on all of them alike; the best round of each counts.
  (repeat $rounds
    (lambda ()
      (timed "io-floor" main 1 (lambda (img l) (pellisand-bench-copy 1 img l)))
      (timed "color-noblur" main 1 (lambda (img l) (plug-in-pellisand 1 img l 0 tmpl 0 2.0 2.0 2.0 3 3 10000 0)))
      (timed "color-blur2" main 1 (lambda (img l) (plug-in-pellisand 1 img l 0 tmpl 1 2.0 2.0 2.0 3 3 10000 0)))
      (timed "polynome" main 1 (lambda (img l) (plug-in-pellisand 1 img l 2 -1 0 64.0 64.0 2.0 3 3 10000 0)))
      (for-each
        (lambda (s)
          (timed (sigma-label "gauss-highpass" s) main 1
                 (lambda (img l) (plug-in-pellisand 1 img l 1 -1 0 s s 2.0 3 3 10000 0)))
          (timed (sigma-label "gimp-gauss" s) main 1
                 (lambda (img l) (plug-in-gauss 1 img l (gauss-radius s) (gauss-radius s) 0))))
        '(2.0 16.0 64.0 128.0))))
  (for-each
    (lambda (size)
      (let* ((w (car size)) (h (cadr size)) (src (photo w h 7)))
        (timed (size-label "gauss-highpass" w h) src 2
               (lambda (img l) (plug-in-pellisand 1 img l 1 -1 0 64.0 64.0 2.0 3 3 10000 0)))
        (timed (size-label "gimp-gauss" w h) src 2
               (lambda (img l) (plug-in-gauss 1 img l (gauss-radius 64.0) (gauss-radius 64.0) 0)))
        (timed (size-label "io-floor" w h) src 2 (lambda (img l) (pellisand-bench-copy 1 img l)))
        (gimp-image-delete src)))
    '((1000 750) (2000 1500) (8000 6000))))
SCM
)

log="$work/gimp.log"
if ! gimp-console -i -d -f -c --batch-interpreter plug-in-script-fu-eval -b "$script" -b '(gimp-quit 0)' \
     >"$log" 2>&1 || ! grep -q "batch command executed successfully" "$log"; then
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
out = ["# case seconds   (best of the repetitions, less %.3f s for the two stamps)" % overhead]
out += ["%-28s %8.3f" % row for row in rows]
t = dict(rows)
def ratio(a, b, text):
    if a in t and b in t and t[b] > 0:
        out.append("# %-58s %6.2f" % (text, t[a] / t[b]))
ratio("gauss-highpass/sigma64.0", "gimp-gauss/sigma64.0", "Gauss high-pass sigma 64 / GIMP plug-in-gauss (same sd)")
ratio("polynome", "gimp-gauss/sigma64.0", "Polynome high-pass defaults / GIMP plug-in-gauss")
ratio("color-noblur", "io-floor", "colour adjustment, no blur / I/O floor")
ratio("color-blur2", "io-floor", "colour adjustment, blur sigma 2 / I/O floor")
ratio("gauss-highpass/sigma64.0", "io-floor", "Gauss high-pass sigma 64 / I/O floor")
text = "\n".join(out) + "\n"
sys.stdout.write(text)
if sys.argv[2]:
    open(sys.argv[2], "w").write(text)
PY
