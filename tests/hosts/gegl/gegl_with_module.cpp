#include "gegl_with_module.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

void start_gegl_with_module() {
  static bool started = false;
  if (started) return;
  char pattern[] = "/tmp/pellisand-gegl-XXXXXX";
  const fs::path data = mkdtemp(pattern);
  const fs::path plug_ins = data / "gegl-0.4" / "plug-ins";
  fs::create_directories(plug_ins);
  fs::copy_file(PELLISAND_GEGL_MODULE, plug_ins / fs::path(PELLISAND_GEGL_MODULE).filename());
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  gegl_init(nullptr, nullptr);
  // GEGL has read the folder; the copy is loaded.
  fs::remove_all(data);
  started = true;
}
