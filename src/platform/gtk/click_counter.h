#pragma once

#include <cmath>
#include <cstdint>

// Counts quick presses of one button in one place the way a double click is told: a press that
// follows the previous one of the same button within the double-click time and distance
// continues the series; any other press starts a new one. The display server's own multi-press
// events cannot be trusted here, since the window-manager drag that starts on the first press
// takes the pointer and its release away from the application.
class ClickCounter {
public:
    ClickCounter(std::uint32_t maxIntervalMs, double maxDistance)
        : maxIntervalMs_(maxIntervalMs), maxDistance_(maxDistance)
    {
    }

    // The click count of this press: 1 for the first of a series, 2 for the second, ...
    int press(int button, double x, double y, std::uint32_t timeMs)
    {
        const bool continues = count_ > 0 && button == button_ && timeMs >= timeMs_ &&
                               timeMs - timeMs_ <= maxIntervalMs_ && std::fabs(x - x_) <= maxDistance_ &&
                               std::fabs(y - y_) <= maxDistance_;
        count_ = continues ? count_ + 1 : 1;
        button_ = button;
        x_ = x;
        y_ = y;
        timeMs_ = timeMs;
        return count_;
    }

private:
    std::uint32_t maxIntervalMs_;
    double maxDistance_;
    int count_ = 0;
    int button_ = 0;
    double x_ = 0, y_ = 0;
    std::uint32_t timeMs_ = 0;
};
