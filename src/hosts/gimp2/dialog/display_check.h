// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a dialog can be shown at all: a script run under gimp-console has
// no display, and opening a window there would end the plug-in process.
#pragma once

bool dialog_display_available();
