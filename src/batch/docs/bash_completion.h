// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion of pellisand-batch from its --help: option names,
// and after an option that takes a file or folder, file or folder names.
#pragma once

#include <string>

#include "batch/docs/help_outline.h"

std::string bash_completion(const HelpOutline &help);
