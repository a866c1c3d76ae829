// SPDX-License-Identifier: GPL-3.0-or-later
// The whole high-pass of the benchmarks' 4000 x 3000 RGB layer, once per
// iteration, each on a fresh copy of the layer and a freshly seeded
// generator (neither timed), as one plug-in call would run it.
#pragma once

#include <benchmark/benchmark.h>

#include "core/settings/operation_settings.h"

// `weights` may be null (no mask).
void highpass_iterations(benchmark::State &state, const OperationSettings &settings, const float *weights);
