#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"

// The stored text form of a point, "{x, y}". Whole numbers are written without a fraction
// ("{1200, 23}"); other values with the fewest digits that read back to the same number.
std::string pointText(const Point& point);

// Reads "{x, y}" with any spaces around the parts, fractional, negative and exponent forms
// included. Nothing for every other text and for coordinates that are not finite: a stored
// position that cannot be read is treated as no stored position.
std::optional<Point> pointFromText(std::string_view text);
