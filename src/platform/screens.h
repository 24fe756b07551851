#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.h"

struct Screen {
    Rect frame;
    Rect visibleFrame;  // less panels and docks
};

class Screens {
public:
    virtual ~Screens() = default;
    virtual std::optional<Screen> mainScreen() const = 0;
    // The main screen first, then the others in the platform's order.
    virtual std::vector<Screen> screens() const = 0;
};
