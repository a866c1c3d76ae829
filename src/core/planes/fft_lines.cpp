// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planes/fft_lines.h"

#include <fftw3.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "core/planes/fft_error.h"

namespace {

// FFTW's planner is not thread-safe, and other code in the process (GEGL's,
// GIMP's) may plan at the same time: both planners are made safe once, and
// ours also plan under this lock.
std::mutex &planning() {
  static std::mutex lock;
  return lock;
}

void make_planners_safe() {
  static std::once_flag once;
  std::call_once(once, [] {
    fftw_make_planner_thread_safe();
    fftwl_make_planner_thread_safe();
  });
}

void *aligned_bytes(size_t bytes) {
  void *p = nullptr;
  if (posix_memalign(&p, 64, bytes ? bytes : 64) != 0) throw std::bad_alloc();
  return p;
}

}  // namespace

int fast_fft_length(int at_least) {
  int best = 2;
  while (best < at_least) best *= 2;
  for (long p7 = 1; p7 < best; p7 *= 7)
    for (long p5 = p7; p5 < best; p5 *= 5)
      for (long p3 = p5; p3 < best; p3 *= 3) {
        long n = p3 * 2;
        while (n < at_least) n *= 2;
        if (n < best) best = static_cast<int>(n);
      }
  return best;
}

void FreeAligned::operator()(void *p) const { std::free(p); }

AlignedDoubles aligned_doubles(size_t count) {
  return AlignedDoubles(static_cast<double *>(aligned_bytes(count * sizeof(double))));
}

AlignedComplex aligned_complex(size_t count) {
  return AlignedComplex(static_cast<std::complex<double> *>(aligned_bytes(count * sizeof(std::complex<double>))));
}

const FftLines &FftLines::get(int n, int lanes) {
  std::lock_guard<std::mutex> lock(planning());
  // Never freed, not even at exit (a worker may still blur then): a plan is
  // kept for the process's next blur of that size, and stays reachable.
  static auto *plans = new std::map<std::pair<int, int>, std::unique_ptr<FftLines>>();
  std::unique_ptr<FftLines> &entry = (*plans)[{n, lanes}];
  if (!entry) entry.reset(new FftLines(n, lanes));
  return *entry;
}

FftLines::FftLines(int n, int lanes) : n_(n), lanes_(lanes) {
  make_planners_safe();
  const int spectrum = n / 2 + 1;
  AlignedDoubles lines = aligned_doubles(static_cast<size_t>(n) * lanes);
  AlignedComplex spectra = aligned_complex(static_cast<size_t>(spectrum) * lanes);
  fftw_complex *c = reinterpret_cast<fftw_complex *>(spectra.get());
  // FFTW_ESTIMATE: planning takes no time and leaves the buffers alone; the
  // measured plans were barely faster on these smooth lengths.
  forward_ = fftw_plan_many_dft_r2c(1, &n, lanes, lines.get(), nullptr, 1, n, c, nullptr, 1, spectrum,
                                    FFTW_ESTIMATE);
  backward_ = fftw_plan_many_dft_c2r(1, &n, lanes, c, nullptr, 1, spectrum, lines.get(), nullptr, 1, n,
                                     FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
  if (!forward_ || !backward_) throw std::bad_alloc();
}

void FftLines::forward(double *lines, std::complex<double> *spectra) const {
  fftw_execute_dft_r2c(static_cast<fftw_plan>(forward_), lines, reinterpret_cast<fftw_complex *>(spectra));
}

void FftLines::backward(std::complex<double> *spectra, double *lines) const {
  fftw_execute_dft_c2r(static_cast<fftw_plan>(backward_), reinterpret_cast<fftw_complex *>(spectra), lines);
}

std::vector<double> kernel_spectrum(const double *kernel, int r, int n, double *error) {
  const int spectrum = n / 2 + 1;
  long double *line = static_cast<long double *>(fftwl_malloc(sizeof(long double) * n));
  fftwl_complex *out = static_cast<fftwl_complex *>(fftwl_malloc(sizeof(fftwl_complex) * spectrum));
  if (!line || !out) {
    fftwl_free(line);
    fftwl_free(out);
    throw std::bad_alloc();
  }
  fftwl_plan plan;
  {
    std::lock_guard<std::mutex> lock(planning());
    make_planners_safe();
    plan = fftwl_plan_dft_r2c_1d(n, line, out, FFTW_ESTIMATE);
  }
  for (int i = 0; i < n; ++i) line[i] = 0.0L;
  long double squares = 0.0L;
  for (int d = -r; d <= r; ++d) {
    line[d < 0 ? d + n : d] = kernel[r + d];
    squares += static_cast<long double>(kernel[r + d]) * kernel[r + d];
  }
  fftwl_execute(plan);
  std::vector<double> result(static_cast<size_t>(spectrum));
  // The imaginary parts vanish by symmetry: what the transform leaves there
  // is its error, already covered by `error`.
  for (int j = 0; j < spectrum; ++j) result[j] = static_cast<double>(out[j][0] / n);
  {
    std::lock_guard<std::mutex> lock(planning());
    fftwl_destroy_plan(plan);
  }
  fftwl_free(line);
  fftwl_free(out);
  *error = static_cast<double>(fft_relative_error(n, LDBL_EPSILON / 2) * std::sqrt(static_cast<long double>(n) *
                                                                                   squares) * 1.01L);
  return result;
}
