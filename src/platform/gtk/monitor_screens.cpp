/*
 * Reads GDK's monitors and reports them as Screens in application coordinates, measured from the
 * primary monitor's rectangle through toAppRect. ScreenWatcher listens to the default screen's
 * monitors-changed and size-changed signals and to work-area changes. It folds a burst of these
 * into one idle callback, which runs the changed function once.
 */
#include "platform/gtk/monitor_screens.h"


namespace {

PixelRect pixelRect(const GdkRectangle& r)
{
    return {r.x, r.y, r.width, r.height};
}

GdkMonitor* primaryMonitor(GdkDisplay* display)
{
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    // When no monitor is marked primary, monitor 0 is used. On a display with no monitors this
    // gives null, and callers then return empty results.
    return primary ? primary : gdk_display_get_monitor(display, 0);
}

Screen screenOf(GdkMonitor* monitor, const PixelRect& primary)
{
    GdkRectangle geometry, workArea;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workArea);
    return {toAppRect(pixelRect(geometry), primary), toAppRect(pixelRect(workArea), primary)};
}

}  // namespace

PixelRect primaryMonitorRect()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = display ? primaryMonitor(display) : nullptr;
    if (!primary) return {};
    GdkRectangle geometry;
    gdk_monitor_get_geometry(primary, &geometry);
    return pixelRect(geometry);
}

std::optional<Screen> MonitorScreens::mainScreen() const
{
    auto all = screens();
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::vector<Screen> MonitorScreens::screens() const
{
    std::vector<Screen> result;
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = display ? primaryMonitor(display) : nullptr;
    if (!primary) return result;
    // The reference rectangle is read once, so every screen, the primary included, is converted
    // against the same origin.
    const PixelRect origin = primaryMonitorRect();
    result.push_back(screenOf(primary, origin));
    const int count = gdk_display_get_n_monitors(display);
    for (int index = 0; index < count; ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        // The primary was already added first, so it is skipped here rather than listed twice.
        if (monitor && monitor != primary) result.push_back(screenOf(monitor, origin));
    }
    return result;
}

ScreenWatcher::ScreenWatcher(std::function<void()> changed) : changed_(std::move(changed))
{
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return;
    monitorsChanged_ = SignalConnection(screen, "monitors-changed", G_CALLBACK(onScreenChanged), this);
    sizeChanged_ = SignalConnection(screen, "size-changed", G_CALLBACK(onScreenChanged), this);
    // GTK 3 announces no work-area change; X11 keeps it as a property of the root window.
    workArea_ = std::make_unique<WorkAreaWatch>(screen, [](gpointer self) { static_cast<ScreenWatcher*>(self)->schedule(); }, this);
}

void ScreenWatcher::onScreenChanged(GdkScreen*, gpointer self)
{
    static_cast<ScreenWatcher*>(self)->schedule();
}

void ScreenWatcher::schedule()
{
    // While an idle pass is pending, further signals add nothing. For example, three signals
    // before the loop goes idle lead to one call of changed_.
    if (settle_.active()) return;
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, onSettled, this, nullptr);
    g_source_attach(source, nullptr);
    settle_ = MainLoopSource(source);
}

gboolean ScreenWatcher::onSettled(gpointer self)
{
    auto* watcher = static_cast<ScreenWatcher*>(self);
    // The pending source is dropped before changed_ runs. A change signalled from inside changed_
    // therefore schedules a fresh pass instead of being lost.
    watcher->settle_ = MainLoopSource();
    if (watcher->changed_) watcher->changed_();
    return G_SOURCE_REMOVE;
}
