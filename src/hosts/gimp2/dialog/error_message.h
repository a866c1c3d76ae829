// SPDX-License-Identifier: GPL-3.0-or-later
// The modal error message of an interactive run that cannot go ahead.
#pragma once

// Starts the toolkit and shows `text` until the user dismisses it.
void show_error_message(const char *text);
