#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gtk/screen_geometry.h"

// The X server reports a move that the application itself asked for only later, after the code
// that asked has returned. This remembers the origins the application asked for, so that their
// reports are recognised and never taken for the user moving the window.
class MoveEchoFilter {
public:
    // An application move towards `origin`, asked for at `nowMs` while the window stood at `current`.
    void expect(PixelPoint origin, PixelPoint current, std::int64_t nowMs)
    {
        // A move to where the window already stands produces no report at all.
        if (origin == current) return;
        expected_.push_back({origin, nowMs});
        if (expected_.size() > kMaxExpected) expected_.erase(expected_.begin());
    }

    // Whether a reported new position is the echo of an application move. Any report ends the
    // wait for the moves asked for before it.
    bool isEcho(PixelPoint reported, std::int64_t nowMs)
    {
        std::erase_if(expected_, [&](const Expected& e) { return nowMs - e.sinceMs > kEchoWindowMs; });
        const auto match = std::find_if(expected_.begin(), expected_.end(),
                                        [&](const Expected& e) { return e.origin == reported; });
        if (match == expected_.end()) {
            expected_.clear();
            return false;
        }
        expected_.erase(expected_.begin(), match + 1);
        return true;
    }

private:
    struct Expected {
        PixelPoint origin;
        std::int64_t sinceMs;
    };
    static constexpr std::size_t kMaxExpected = 8;
    // Far longer than any window manager takes to answer, far shorter than a user's next drag.
    static constexpr std::int64_t kEchoWindowMs = 2000;
    std::vector<Expected> expected_;
};
