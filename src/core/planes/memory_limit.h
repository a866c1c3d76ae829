// SPDX-License-Identifier: GPL-3.0-or-later
// How much memory one allocation sized by a caller's number may take. Linux
// grants oversized requests and kills the process later, so sizes that come
// from outside are checked against this before they are allocated.
#pragma once

#include <cstdint>

uint64_t usable_memory_bytes();
