// SPDX-License-Identifier: GPL-3.0-or-later
// The procedure the plug-in offers the host, and its 13 parameters.
#pragma once

void query();
