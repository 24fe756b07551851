#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gdk/gdk.h>

#include "platform/gtk/glib_handles.h"
#include "platform/gtk/screen_geometry.h"
#include "platform/gtk/x11_display.h"
#include "platform/screens.h"

// The primary monitor's rectangle (monitor 0 when none is marked primary), which the
// application's coordinates are measured from.
PixelRect primaryMonitorRect();

// The display's monitors as screens: the primary first, then the others in GDK's order; a
// monitor's visible frame is its work area.
class MonitorScreens final : public Screens {
public:
    std::optional<Screen> mainScreen() const override;
    std::vector<Screen> screens() const override;
};

// Reports, once per burst, that monitors were added, removed or rearranged, or that a work
// area changed (a panel appeared or moved).
class ScreenWatcher {
public:
    explicit ScreenWatcher(std::function<void()> changed);
    ScreenWatcher(const ScreenWatcher&) = delete;
    ScreenWatcher& operator=(const ScreenWatcher&) = delete;

private:
    static void onScreenChanged(GdkScreen* screen, gpointer self);
    static gboolean onSettled(gpointer self);
    void schedule();

    std::function<void()> changed_;
    SignalConnection monitorsChanged_, sizeChanged_;
    std::unique_ptr<WorkAreaWatch> workArea_;
    MainLoopSource settle_;
};
