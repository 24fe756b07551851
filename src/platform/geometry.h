#pragma once

#include <algorithm>

// Geometry in the application's own coordinate system: points, origin at the bottom-left corner
// of the primary monitor, y growing upwards. A rectangle's origin is its bottom-left corner.

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double width() const { return size.width; }
    double height() const { return size.height; }

    // The common part of two rectangles; width and height 0 when they do not meet.
    Rect intersection(const Rect& other) const
    {
        const double left = std::max(minX(), other.minX());
        const double right = std::min(maxX(), other.maxX());
        const double bottom = std::max(minY(), other.minY());
        const double top = std::min(maxY(), other.maxY());
        if (right <= left || top <= bottom) return {};
        return {{left, bottom}, {right - left, top - bottom}};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};
