#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.h"

// Where the pendant stands when nothing is saved: its bottom-right corner this far in from the
// main screen's visible frame.
inline constexpr double kDefaultRightInset = 16;
inline constexpr double kDefaultBottomInset = 12;

// A screen takes the saved point only if the pendant placed there overlaps its visible frame by
// more than this, in both directions.
inline constexpr double kMinimumOverlapWidth = 80;
inline constexpr double kMinimumOverlapHeight = 60;

Point defaultPendantPlace(const Rect& mainVisibleFrame, double pendantWidth);

// The saved point clamped into the first visible frame (in the given order) that the pendant
// would overlap enough there; nothing when none does.
std::optional<Point> savedPendantPlace(const Point& saved, const Size& pendantSize,
                                       const std::vector<Rect>& visibleFrames);
