// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page of pellisand-batch (roff, man macros) from its --help.
#pragma once

#include <string>

#include "batch/docs/help_outline.h"

std::string manual_page(const HelpOutline &help, const std::string &version);
