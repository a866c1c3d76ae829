// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog tells about the pixels a run changes, shown when the
// pointer rests on a page's tab.
#pragma once

#include <gtk/gtk.h>

// The text itself: where the result applies, and how to keep transparency.
extern const char *const DIALOG_HELP;

// Gives every tab of `notebook` the help text.
void set_dialog_help(GtkNotebook *notebook);
