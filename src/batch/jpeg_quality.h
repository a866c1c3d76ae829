// The IJG quality whose luminance table is nearest a JPEG file's, so that
// a result is written as finely as its input was.
#pragma once

#include <optional>
#include <string>

std::optional<int> estimate_jpeg_quality(const std::string &path);
