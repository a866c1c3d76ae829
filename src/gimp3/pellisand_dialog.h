// The GIMP 3 dialog: the "Adjust color" and "Highpass" pages, bound to the
// procedure config, so that GIMP keeps what the user chose as last values.
#pragma once

#include <libgimp/gimp.h>

// Shows the dialog for `layer`; true on OK, with the config holding the
// chosen values and the method of the page in front.
bool run_pellisand_dialog(GimpProcedure *procedure, GimpProcedureConfig *config, GimpDrawable *layer);
