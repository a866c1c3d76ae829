// SPDX-License-Identifier: GPL-3.0-or-later
// Results reach their target only whole: written to a temporary file in
// the target's folder, flushed to disk, and renamed into place, which
// replaces a link at the target instead of writing through it.
#pragma once

#include <string>
#include <vector>

#include "core/planes/core_status.h"

// Creates `folder` and the folders above it that are missing; a failure
// says why (a file in the way, no permission, ...).
CoreStatus make_folders(const std::string &folder);

// A fresh hidden name beside `target` (its folders created) ending in
// `suffix`; empty with `status` failed when the folder cannot be made.
std::string temporary_beside(const std::string &target, const std::string &suffix, CoreStatus *status);

// Flushes `temporary` to disk and renames it onto `target` unless the
// target is by then one of `protected_paths`, then flushes the folder, so
// that no power cut leaves a partial file under the target's name. The
// temporary is removed on failure.
CoreStatus move_into_place(const std::string &temporary, const std::string &target,
                           const std::vector<std::string> &protected_paths);
