#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times Pellisand inside one headless GIMP session on generated RGB layers,
# against the GIMP's own Gaussian blur (GIMP 2.10's plug-in-gauss, GIMP 3's
# gegl:gaussian-blur merged as a drawable filter) and the floor below which
# no whole-layer filter can go: the plug-in's own read and write of the
# layer (GIMP 3 also after reading the template, as the colour adjustment does).
#   bench/host/host_benchmark.sh [--gimp RELEASE] [BUILD_DIR] [RESULTS_FILE]
# RELEASE is 2.10 (the default), 3.0 or 3.2. A GIMP 3 this machine lacks is
# run in its chroot (tools/gimp3-chroot.sh: trixie for 3.0, testing for 3.2),
# which sees only this tree, so BUILD_DIR must lie inside it there.
# BUILD_DIR (default build-release, build-gimp3.0-release or
# build-gimp3.2-release) gets the pellisand and pellisand-bench-probe
# targets built, configured with -DCMAKE_BUILD_TYPE=Release when new.
# Every case runs on a fresh duplicate of the layer; the best of the
# repetitions counts, less the cost of two stamps with nothing between them.
# GIMP's start-up is not timed.
# PELLISAND_BENCH_ROUNDS (default 5 in GIMP 2.10, 3 in GIMP 3) sets the rounds
# on the main layer; PELLISAND_BENCH_SIZE (default 4000x3000) its size, GIMP
# 2.10 also timing layers of a quarter, half and twice its sides;
# PELLISAND_BENCH_PROCESSORS sets GIMP's "num-processors" (which the plug-in
# follows), e.g. 4 with `taskset -c 0-3` for a four-core laptop.
set -euo pipefail

tree=$(cd "$(dirname "$0")/../.." && pwd)
release=2.10
if [[ ${1:-} == --gimp ]]; then
  release=${2:-}
  shift 2 || true
fi
case $release in
  2.10) host=gimp2 suite= rounds=${PELLISAND_BENCH_ROUNDS:-5} ;;
  3.0) host=gimp3 suite=trixie rounds=${PELLISAND_BENCH_ROUNDS:-3} ;;
  3.2) host=gimp3 suite=testing rounds=${PELLISAND_BENCH_ROUNDS:-3} ;;
  *) echo "host_benchmark: unknown GIMP release '$release' (2.10, 3.0 or 3.2)" >&2; exit 2 ;;
esac
default_build=build-release
[[ $host == gimp2 ]] || default_build=build-gimp$release-release
build=${1:-$default_build}
results=${2:-}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "PELLISAND_BENCH_ROUNDS must be a positive whole number" >&2; exit 1; }
size=${PELLISAND_BENCH_SIZE:-4000x3000}
[[ $size =~ ^([1-9][0-9]*)x([1-9][0-9]*)$ ]] || { echo "PELLISAND_BENCH_SIZE must be WIDTHxHEIGHT" >&2; exit 1; }
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
processors=${PELLISAND_BENCH_PROCESSORS:-}
[[ -z $processors || $processors =~ ^[1-9][0-9]*$ ]] ||
  { echo "PELLISAND_BENCH_PROCESSORS must be a positive whole number" >&2; exit 1; }

# GIMP 3 where it is not installed: this script again, in the release's chroot.
if [[ $host == gimp3 && $(bash "$tree/tools/gimp3-console.sh" --version 2>/dev/null) != "$release" ]]; then
  inside=$(realpath -m --relative-to="$tree" "$build")
  [[ $inside != ..* && $inside != /* ]] || { echo "host_benchmark: $build is outside $tree" >&2; exit 1; }
  bash "$tree/tools/gimp3-chroot.sh" --suite "$suite" run -- \
    bash bench/host/host_benchmark.sh --gimp "$release" "$inside" ${results:+"$inside/host_benchmark.txt"}
  [[ -z $results ]] || mv "$build/host_benchmark.txt" "$results"
  exit 0
fi

jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
[[ -f $build/CMakeCache.txt ]] ||
  cmake -S "$tree" -B "$build" -DPELLISAND_HOST=$host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" --target pellisand pellisand-bench-probe >/dev/null
build=$(cd "$build" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/profile"
stamps="$work/stamps.txt"
log="$work/gimp.log"
plugins=("$build/src/hosts/$host/pellisand" "$build/bench/pellisand-bench-probe")
mkdir -p "$profile"
[[ -z $processors ]] || echo "(num-processors $processors)" >"$profile/gimprc"

# The same blur in both GIMPs: our kernel exp(-(d/sigma)^2) has the standard
# deviation sigma / sqrt(2). plug-in-gauss takes a radius whose standard
# deviation is radius / sqrt(2 ln 255), so sigma * sqrt(ln 255) (at most 500,
# its limit); GEGL takes the standard deviation, sigma 64 being std-dev 45.25
# (std-dev 64 is timed too).
if [[ $host == gimp2 ]]; then
  export GIMP2_DIRECTORY=$profile
  mkdir -p "$profile"/{plug-ins,gradients,patterns,brushes,palettes,fonts}
  cp "${plugins[@]}" "$profile/plug-ins/"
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
  ; plug-in-gauss refuses radii beyond 500 (sigma 212); its recursive blur
  ; costs the same at any radius, so a larger sigma is timed at 500.
  (define (gauss-radius sigma) (min 500.0 (* sigma (sqrt (log 255)))))
  (define (size-label what w h) (string-append what "@" (number->string w) "x" (number->string h)))
  (define (sigma-label what s) (string-append what "/sigma" (number->string s)))

  (define main (photo $width $height 7))
  (define tmpl (layer-of (photo $width $height 11)))
  (timed "empty" main 5 (lambda (img l) #t))
  ; Rounds of every case in turn, so that a slow spell of a shared machine
  ; falls on all of them alike; the best round of each counts.
  (repeat $rounds
    (lambda ()
      (timed "io-floor" main 1 (lambda (img l) (pellisand-bench-copy 1 img l)))
      (timed "color-noblur" main 1 (lambda (img l) (plug-in-pellisand 1 img l 0 tmpl 0 2.0 2.0 2.0 3 3 10000 0)))
      (timed "color-blur2" main 1 (lambda (img l) (plug-in-pellisand 1 img l 0 tmpl 1 2.0 2.0 2.0 3 3 10000 0)))
      (timed "polynome" main 1 (lambda (img l) (plug-in-pellisand 1 img l 2 -1 0 64.0 64.0 2.0 3 3 10000 0)))
      (timed "polynome/sigma500.0" main 1
             (lambda (img l) (plug-in-pellisand 1 img l 2 -1 0 500.0 500.0 2.0 3 3 10000 0)))
      (for-each
        (lambda (s)
          (timed (sigma-label "gauss-highpass" s) main 1
                 (lambda (img l) (plug-in-pellisand 1 img l 1 -1 0 s s 2.0 3 3 10000 0)))
          (timed (sigma-label "gimp-gauss" s) main 1
                 (lambda (img l) (plug-in-gauss 1 img l (gauss-radius s) (gauss-radius s) 0))))
        '(2.0 16.0 64.0 128.0 500.0))))
  (for-each
    (lambda (size)
      (let* ((w (car size)) (h (cadr size)) (src (photo w h 7)))
        (timed (size-label "gauss-highpass" w h) src 2
               (lambda (img l) (plug-in-pellisand 1 img l 1 -1 0 64.0 64.0 2.0 3 3 10000 0)))
        (timed (size-label "gimp-gauss" w h) src 2
               (lambda (img l) (plug-in-gauss 1 img l (gauss-radius 64.0) (gauss-radius 64.0) 0)))
        (timed (size-label "io-floor" w h) src 2 (lambda (img l) (pellisand-bench-copy 1 img l)))
        (gimp-image-delete src)))
    '(($((width / 4)) $((height / 4))) ($((width / 2)) $((height / 2))) ($((width * 2)) $((height * 2))))))
SCM
  )
  if ! gimp-console -i -d -f -c --batch-interpreter plug-in-script-fu-eval -b "$script" -b '(gimp-quit 0)' \
       >"$log" 2>&1 || ! grep -q "batch command executed successfully" "$log"; then
    cat "$log" >&2
    exit 1
  fi
  ratios=(
    "gauss-highpass/sigma64.0|gimp-gauss/sigma64.0|Gauss high-pass sigma 64 / GIMP plug-in-gauss (same sd)"
    "polynome|gimp-gauss/sigma64.0|Polynome high-pass defaults / GIMP plug-in-gauss"
    "gauss-highpass/sigma64.0 - io-floor|gimp-gauss/sigma64.0|Gauss sigma 64 computing (less the I/O floor) / GIMP's"
    "polynome - io-floor|gimp-gauss/sigma64.0|Polynome sigma 64 computing (less the I/O floor) / GIMP's"
    "gauss-highpass/sigma500.0|gimp-gauss/sigma500.0|Gauss high-pass sigma 500 / GIMP plug-in-gauss (same sd)"
    "gauss-highpass/sigma500.0 - io-floor|gimp-gauss/sigma500.0|Gauss sigma 500 computing (less the I/O floor) / GIMP's"
    "polynome/sigma500.0 - io-floor|gimp-gauss/sigma500.0|Polynome sigma 500 computing (less the I/O floor) / GIMP's"
    "color-noblur|io-floor|colour adjustment, no blur / I/O floor"
    "color-blur2|io-floor|colour adjustment, blur sigma 2 / I/O floor"
    "gauss-highpass/sigma64.0|io-floor|Gauss high-pass sigma 64 / I/O floor"
  )
else
  export GIMP3_DIRECTORY=$profile
  # GIMP 3 registers a plug-in only from a folder of its own name.
  for f in "${plugins[@]}"; do
    mkdir -p "$profile/plug-ins/$(basename "$f")"
    cp "$f" "$profile/plug-ins/$(basename "$f")/"
  done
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

  (define main (photo $width $height 7))
  (define tmpl-img (photo $width $height 11))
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
  console=$(bash "$tree/tools/gimp3-console.sh")
  if ! HOME=${HOME:-/root} LANG=C.UTF-8 "$console" -i -d -f --quit \
       --batch-interpreter=plug-in-script-fu-eval -b "$script" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
  ratios=(
    "gauss-highpass/sigma64|gimp3-blur/sd45.25|Gauss high-pass sigma 64 / GIMP 3 blur, same sd (45.25)"
    "gauss-highpass/sigma64|gimp3-blur/sd64|Gauss high-pass sigma 64 / GIMP 3 blur std-dev 64"
    "polynome|gimp3-blur/sd45.25|Polynome high-pass defaults / GIMP 3 blur (sd 45.25)"
    "color-noblur|read-write|colour adjustment, no blur / read and write"
    "color-noblur|read2-write|colour adjustment, no blur / read of template and layer, write"
    "color-blur2|read-write|colour adjustment, blur sigma 2 / read and write"
  )
fi

python3 - "$stamps" "$results" "${ratios[@]}" <<'PY'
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
# A numerator "A - B" is case A less case B (a call less the I/O floor).
def figure(name):
    if name in t:
        return t[name]
    a, _, b = name.partition(" - ")
    return t[a] - t[b] if a in t and b in t else None
for ratio in sys.argv[3:]:
    a, b, text = ratio.split("|")
    if figure(a) is not None and t.get(b, 0) > 0:
        out.append("# %-62s %6.2f" % (text, figure(a) / t[b]))
text = "\n".join(out) + "\n"
sys.stdout.write(text)
if sys.argv[2]:
    open(sys.argv[2], "w").write(text)
PY
