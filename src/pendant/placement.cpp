/*
 * Chooses where the pendant panel stands: a saved origin when some screen would show enough of the
 * panel there, otherwise a default near the bottom-right of the main screen's visible frame.
 * positionPanel sets changingPosition_ around its own move so windowDidMove does not store that
 * move as the user's choice; only moves made while the pendant shows are stored, as point text.
 */
#include "pendant/placement.h"

#include <algorithm>

#include "app/garden.h"
#include "pendant/pendant_texts.h"
#include "pendant/point_text.h"

Point defaultPendantPlace(const Rect& mainVisibleFrame, double pendantWidth)
{
    // E.g. a visible frame from x 0 to 1440 starting at y 25 and a width of 200 give x 1440 - 200
    // - 16 = 1224 and y 25 + 12 = 37.
    return {mainVisibleFrame.maxX() - pendantWidth - kDefaultRightInset,
            mainVisibleFrame.minY() + kDefaultBottomInset};
}

std::optional<Point> savedPendantPlace(const Point& saved, const Size& pendantSize,
                                       const std::vector<Rect>& visibleFrames)
{
    const Rect placed{saved, pendantSize};
    for (const Rect& screen : visibleFrames) {
        const Rect overlap = screen.intersection(placed);
        // Screen 0..1440 by 0..900 and a 200 by 150 pendant: saved at x 1400 the overlap is 40
        // wide, not more than 80, so this screen is passed over; saved at (1300, 500) it overlaps
        // 140 by 150 and x clamps to min(1300, 1240) = 1240.
        if (overlap.width() > kMinimumOverlapWidth && overlap.height() > kMinimumOverlapHeight) {
            // The upper bound first: a pendant larger than the screen keeps to its left and bottom edges.
            return Point{std::max(screen.minX(), std::min(saved.x, screen.maxX() - pendantSize.width)),
                         std::max(screen.minY(), std::min(saved.y, screen.maxY() - pendantSize.height))};
        }
    }
    return std::nullopt;
}

void Garden::positionPanel()
{
    if (!pendant) return;
    const auto mainScreen = platform_.screens().mainScreen();
    if (!mainScreen) return;
    changingPosition_ = true;

    const Size size = pendant->frame().size;
    Point place = defaultPendantPlace(mainScreen->visibleFrame, size.width);
    if (const auto text = defaults_.stringForKey(kPendantPositionKey)) {
        if (const auto savedPoint = pointFromText(*text)) {
            std::vector<Rect> visibleFrames;
            for (const Screen& screen : platform_.screens().screens()) visibleFrames.push_back(screen.visibleFrame);
            // An unreadable saved text, or a point no screen shows enough of, falls back to the
            // default place; the stored text itself is left as it is.
            place = savedPendantPlace(*savedPoint, size, visibleFrames).value_or(place);
        }
    }
    pendant->setFrameOrigin(place);

    changingPosition_ = false;
}

void Garden::windowDidMove(Window& window)
{
    if (!window.isPanel() || &window != pendant.get()) return;
    if (!showingPendant_ || changingPosition_) return;
    defaults_.setString(kPendantPositionKey, pointText(pendant->frame().origin));
}

void Garden::applicationDidChangeScreenParameters()
{
    // Screens added, removed or resized can change both the default and the clamped place, so the
    // place is worked out again; nothing moves while the editor shows.
    if (showingPendant_) positionPanel();
}
