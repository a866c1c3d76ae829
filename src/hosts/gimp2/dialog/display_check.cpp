// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/display_check.h"

#include <gtk/gtk.h>
#include <libgimp/gimp.h>

bool dialog_display_available() {
  // The same display that gimp_ui_init will open: the one GIMP runs on.
  const gchar *display = gimp_display_name();
  if (display) g_setenv("DISPLAY", display, TRUE);
  return gtk_init_check(nullptr, nullptr);
}
