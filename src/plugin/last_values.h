// The settings of the last confirmed interactive run, kept by the host.
#pragma once

#include "plugin/filter_settings.h"

// Overwrites `settings` with the stored record when one of exactly the
// record's size is stored; otherwise leaves it as it is.
void load_last_values(FilterSettings *settings);

void store_last_values(const FilterSettings &settings);

// The dialog's "Preview" toggle as the last confirmed run left it, kept
// beside the record, whose 72 bytes have no room for it; on when none is kept.
bool load_preview_toggle();
void store_preview_toggle(bool shown);
