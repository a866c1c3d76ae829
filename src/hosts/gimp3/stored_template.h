// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjustment's template across runs. GIMP 3 keeps no drawable
// argument with the last values, so an interactive run stores the chosen
// template's id in the aux argument "last-template", and a last-values run
// without a template takes the layer it names.
#pragma once

#include <libgimp/gimp.h>

#include <string>

// Stores the config's "template" (-1 for none) as "last-template".
void store_template_id(GimpProcedureConfig *config);

// The layer "last-template" names (owned by GIMP), or null when it names none.
GimpDrawable *stored_template_layer(GimpProcedureConfig *config);

// The whole message when "last-template" holds an id that names no layer
// (any more), as the GIMP 2.10 host words it; empty when it names a layer or
// none was stored.
std::string stored_template_refusal(GimpProcedureConfig *config);
