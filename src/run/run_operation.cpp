#include "run/run_operation.h"

#include "color/adjust_color.h"
#include "highpass/highpass_layer.h"
#include "planes/core_cancel.h"
#include "planes/core_threads.h"
#include "operations/refusals.h"

CoreStatus run_operation(LayerHost &host, const OperationSettings &settings) {
  const ScopedCoreThreadCount threads(host.thread_count());
  const ScopedStillWanted wanted([&host] { return host.still_wanted(); });
  if (settings.method == METHOD_COLOR) return adjust_color(host, settings);
  return highpass_layer(host, settings);
}

CoreStatus out_of_memory(int width, int height) { return core_failure(out_of_memory_message(width, height)); }
