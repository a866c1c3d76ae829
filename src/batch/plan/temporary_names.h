// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the batch tool's hidden temporary files, one pattern for
// both routes: ".pellisand-HOST-PID-N.EXT". The host and process in the
// name tell a later run whether the process that made a temporary is gone
// (shared disks see several machines), so it may remove only its own kind.
#pragma once

#include <sys/types.h>

#include <string>

// ".pellisand-HOST-PID-": every temporary of process `pid` on this machine.
std::string temporary_prefix(pid_t pid);

// The process on this machine that made a file of this name, or 0 when the
// name is not one of our temporaries made here.
pid_t temporary_owner(const std::string &name);

// Removes the temporaries of `pid` in `folder` (regular files only);
// returns how many.
int remove_temporaries_of(pid_t pid, const std::string &folder);

// Removes the temporaries in `folder` whose process on this machine has
// ended; returns how many.
int remove_stale_temporaries(const std::string &folder);
