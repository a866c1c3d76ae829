// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers from the command line, read whole: no trailing bytes, no silent
// wrap, no infinities, whatever the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A decimal number as C writes it: "64", ".5", "2.", "1e1", "-3".
std::optional<double> parse_real(const std::string &text);

// A whole number of optional sign and digits only; none past int64.
std::optional<int64_t> parse_whole(const std::string &text);

// A size in bytes: a decimal number with an optional unit, k M G T (powers
// of 1000) or Ki Mi Gi Ti (of 1024), either followed by an optional B.
std::optional<uint64_t> parse_byte_size(const std::string &text);

// A size for people: "8.6 GB", "512 MB", decimal units.
std::string byte_size_text(uint64_t bytes);
