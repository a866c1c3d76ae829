#include "plugin/host_threads.h"

#include <libgimp/gimp.h>

#include <cstdlib>

#include "planes/core_threads.h"

void use_host_thread_count() {
  // libgimp 2.10 has no call for it; the preference is readable as gimprc.
  gchar *value = gimp_gimprc_query("num-processors");
  const long count = value ? std::strtol(value, nullptr, 10) : 0;
  g_free(value);
  set_core_thread_count(count >= 1 && count <= 1024 ? static_cast<int>(count) : 0);
}
