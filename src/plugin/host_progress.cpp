/*
 * Hands out a callback that passes each position, unscaled, to GIMP's progress bar.
 */
#include "plugin/host_progress.h"

#include <libgimp/gimp.h>

ProgressFn host_progress() {
  return [](double position) { gimp_progress_update(position); };
}
