// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the last confirmed interactive run, kept by the host.
#pragma once

#include "hosts/gimp2/filter_settings.h"

// Overwrites `settings` with the stored record when one of exactly the
// record's size is stored; otherwise leaves it as it is.
void load_last_values(FilterSettings *settings);

void store_last_values(const FilterSettings &settings);

// The same for the record of the settings that came after the 13, kept
// under the extended procedure's name.
void load_last_extended_values(ExtendedRecord *extended);
void store_last_extended_values(const ExtendedRecord &extended);

// The dialog's "Preview" toggle as the last confirmed run left it, kept
// beside the record, whose 72 bytes have no room for it; on when none is kept.
bool load_preview_toggle();
void store_preview_toggle(bool shown);
