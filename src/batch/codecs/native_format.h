// SPDX-License-Identifier: GPL-3.0-or-later
// Which files the program reads itself, told by their first bytes as
// decoders do, whatever their names: PNG and JPEG. Every other goes to
// OpenImageIO (foreign_codec.h).
#pragma once

#include <string>

enum class NativeFormat { NONE, PNG, JPEG };

// NONE also when the file cannot be opened: OpenImageIO then says why.
NativeFormat native_format_of(const std::string &path);
