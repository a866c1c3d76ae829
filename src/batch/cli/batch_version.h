// SPDX-License-Identifier: GPL-3.0-or-later
// The project's one version, CMake's project(VERSION), as the batch tool
// and its manual page show it.
#pragma once

const char *batch_version();
