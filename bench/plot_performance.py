#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns the two benchmark outputs into the plot in docs/performance.png.

    python3 bench/plot_performance.py HOST_RESULTS BENCH_JSON OUTPUT_PNG

HOST_RESULTS is the file written by bench/host/host_benchmark.sh, BENCH_JSON
the --benchmark_out=... file of build/bench/pellisand_bench. Needs gnuplot.
"""
import json
import os
import subprocess
import sys
import tempfile

MAIN_PIXELS = 4000 * 3000


def host_times(path):
    times = {}
    for line in open(path):
        if line.startswith("#") or not line.strip():
            continue
        name, seconds = line.split()
        times[name] = float(seconds)
    return times


def reference_blur_times(path):
    """Seconds of one unweighted reference blur of a 4000 x 3000 channel, by sigma."""
    times = {}
    for b in json.load(open(path))["benchmarks"]:
        name = b["name"]
        if name.startswith("BM_blur/") and "/weighted:0/fast:0/" in name:
            sigma = int(name.split("sigma:")[1].split("/")[0])
            times[sigma] = b["real_time"] / 1000.0  # milliseconds
    return times


def main():
    host = host_times(sys.argv[1])
    reference = reference_blur_times(sys.argv[2])
    out = sys.argv[3]
    with tempfile.TemporaryDirectory() as tmp:
        by_sigma = os.path.join(tmp, "sigma.dat")
        with open(by_sigma, "w") as f:
            for sigma in (2, 16, 64, 128):
                ours = host.get("gauss-highpass/sigma%.1f" % sigma)
                gimp = host.get("gimp-gauss/sigma%.1f" % sigma)
                ref = 3 * reference[sigma] if sigma in reference else None
                f.write("%d %s %s %s\n" % (sigma, ours, gimp, ref if ref else "NaN"))
        by_size = os.path.join(tmp, "size.dat")
        with open(by_size, "w") as f:
            for w, h in ((1000, 750), (2000, 1500), (4000, 3000), (8000, 6000)):
                if (w, h) == (4000, 3000):
                    ours, gimp, floor = (host.get("gauss-highpass/sigma64.0"), host.get("gimp-gauss/sigma64.0"),
                                         host.get("io-floor"))
                else:
                    ours, gimp, floor = (host.get("gauss-highpass@%dx%d" % (w, h)),
                                         host.get("gimp-gauss@%dx%d" % (w, h)), host.get("io-floor@%dx%d" % (w, h)))
                # The reference's work grows with the pixels: scaled from 12 MP.
                ref = 3 * reference[64] * w * h / MAIN_PIXELS if 64 in reference else float("nan")
                f.write("%g %s %s %s %s\n" % (w * h / 1e6, ours, gimp, ref, floor))
        script = f"""
set terminal pngcairo size 1200,480 font ",10"
set output "{out}"
set multiplot layout 1,2
set logscale y
set grid
set key top left
set ylabel "seconds"
set title "RGB 4000 x 3000: time against sigma"
set xlabel "sigma (GIMP's blur at the same standard deviation, sigma / sqrt 2)"
set logscale x 2
plot "{by_sigma}" u 1:2 w lp lw 2 t "Pellisand Gauss high-pass call (fast, 15 threads)", \\
     "" u 1:3 w lp lw 2 t "GIMP plug-in-gauss", \\
     "" u 1:4 w lp lw 2 t "reference blur, 3 channels (scalar, 1 thread)"
set title "Sigma 64: time against layer size"
set xlabel "megapixels (RGB)"
set logscale x 2
plot "{by_size}" u 1:2 w lp lw 2 t "Pellisand Gauss high-pass call (fast, 15 threads)", \\
     "" u 1:3 w lp lw 2 t "GIMP plug-in-gauss", \\
     "" u 1:4 w lp lw 2 dt 2 t "reference blur, 3 channels (scaled from 12 MP)", \\
     "" u 1:5 w lp lw 2 t "pixel-region read + write (I/O floor)"
unset multiplot
"""
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


if __name__ == "__main__":
    main()
