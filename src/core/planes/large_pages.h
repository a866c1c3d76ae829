// SPDX-License-Identifier: GPL-3.0-or-later
// Planes of a photo are tens of megabytes; touching them page by page costs
// a fault per 4 KiB. Where the system offers transparent huge pages only on
// request, ask for them.
#pragma once

#include <cstddef>

// A hint for the whole pages inside data .. data + bytes; ignored where the
// system has no such advice. Call before the memory is first touched.
void advise_large_pages(void *data, size_t bytes);
