// SPDX-License-Identifier: GPL-3.0-or-later
// A drawable's precision, asked in a process of its own. GIMP 2.10 switches
// a plug-in process to high precision as soon as it asks for a precision or
// a format, and from then on hands it an 8-bit image's linear masks (and
// the layers of an 8-bit linear image) as their linear bytes; asking in
// another process keeps 8-bit drawables on exactly today's bytes.
#pragma once

#include <libgimp/gimp.h>

// Registers the hidden procedure that answers the question.
void install_precision_query();

// True, with the answer in *return_vals, when `name` is that procedure.
bool answer_precision_query(const gchar *name, const GimpParam *param, gint *nreturn_vals, GimpParam **return_vals);

// The precision of the image that holds `drawable`; 8-bit perceptual for a
// drawable in no image, which has none.
GimpPrecision drawable_precision(gint32 drawable);
