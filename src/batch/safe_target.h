// Results reach their target only whole: written to a temporary file in
// the target's folder and renamed into place, which replaces a link at the
// target instead of writing through it.
#pragma once

#include <string>
#include <vector>

#include "planes/core_status.h"

// A fresh hidden name beside `target` (its folders created) ending in
// `suffix`; empty with `status` failed when the folder cannot be made.
std::string temporary_beside(const std::string &target, const std::string &suffix, CoreStatus *status);

// Renames `temporary` onto `target` unless the target is by then one of
// `protected_paths`; the temporary is removed on failure.
CoreStatus move_into_place(const std::string &temporary, const std::string &target,
                           const std::vector<std::string> &protected_paths);
