#pragma once

#include <cmath>

#include "platform/geometry.h"

// Rectangles as the display server gives them: whole pixels, origin at the top-left corner of
// the virtual screen, y growing downwards.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelPoint {
    int x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The application's own coordinates have their origin at the bottom-left corner of the primary
// monitor and y growing upwards; these convert between the two.
inline Rect toAppRect(const PixelRect& rect, const PixelRect& primary)
{
    return {{double(rect.x - primary.x), double((primary.y + primary.height) - (rect.y + rect.height))},
            {double(rect.width), double(rect.height)}};
}

// The top-left pixel of a rectangle of the given height whose bottom-left corner is `origin`.
inline PixelPoint toPixelOrigin(const Point& origin, double height, const PixelRect& primary)
{
    return {int(std::lround(primary.x + origin.x)),
            int(std::lround((primary.y + primary.height) - (origin.y + height)))};
}
