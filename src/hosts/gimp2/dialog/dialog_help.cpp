// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/gimp2/dialog/dialog_help.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

// The merge of the result is GIMP's: it keeps a locked alpha and the pixels
// outside the selection, so those are the user's switches, not ours.
const char *const DIALOG_HELP =
    "The result is computed from the whole layer; GIMP applies it within the selection, like its own "
    "filters. Every channel is processed, alpha included: to keep the layer's transparency, set "
    "\"Lock alpha channel\" in the Layers dialog first.";

void set_dialog_help(GtkNotebook *notebook) {
  for (gint page = 0; page < gtk_notebook_get_n_pages(notebook); ++page)
    gimp_help_set_help_data(gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, page)),
                            DIALOG_HELP, nullptr);
}
