#include "platform/gtk/desktop_window.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gtk/menu_widgets.h"
#include "platform/gtk/monitor_screens.h"
#include "platform/gtk/overlay_host_view.h"
#include "platform/gtk/see_through.h"
#include "platform/gtk/x11_display.h"

namespace {

// Moves of the window that happen this soon after it appears are the window manager's placement.
constexpr std::int64_t kPlacementSettleMs = 250;
// A drag reports a new position many times a second; the move is told once it comes to rest.
constexpr guint kMoveSettleMs = 120;

// A window with an alpha channel shows the desktop through it only where a compositor runs.
// Without one the X server still redirects such a window off screen on its own, and then
// never reports it covered: the frame pump would never slow down. There it gets the ordinary
// visual and an opaque background instead.
GdkVisual* visualFor(GdkScreen* screen)
{
    return canSeeThrough(screen) ? gdk_screen_get_rgba_visual(screen) : gdk_screen_get_system_visual(screen);
}

std::int64_t nowMs()
{
    return g_get_monotonic_time() / 1000;
}

// The time of the event being handled, or the X server's time when there is none (a request
// from another instance), so that the window manager lets the window take the focus.
std::uint32_t userTime(GtkWidget* window)
{
    const std::uint32_t time = gtk_get_current_event_time();
    if (time != GDK_CURRENT_TIME) return time;
    return x11ServerTime(gtk_widget_get_window(window));
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowSpec& spec, std::shared_ptr<ActionRouter> router)
    : spec_(spec),
      router_(std::move(router)),
      window_(GObjectRef<GtkWidget>::retain(gtk_window_new(GTK_WINDOW_TOPLEVEL)))
{
    layout_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_.get()), layout_);
    gtk_widget_show(layout_);
    frame_ = {0, 0, int(std::lround(spec.contentRect.size.width)), int(std::lround(spec.contentRect.size.height))};
    applyStyle();

    GtkWidget* w = window_.get();
    gtk_widget_add_events(w, GDK_VISIBILITY_NOTIFY_MASK | GDK_STRUCTURE_MASK);
    deleteEvent_ = SignalConnection(w, "delete-event", G_CALLBACK(onDelete), this);
    configureEvent_ = SignalConnection(w, "configure-event", G_CALLBACK(onConfigure), this);
    mapEvent_ = SignalConnection(w, "map-event", G_CALLBACK(onMap), this);
    unmapEvent_ = SignalConnection(w, "unmap-event", G_CALLBACK(onUnmap), this);
    windowStateEvent_ = SignalConnection(w, "window-state-event", G_CALLBACK(onWindowState), this);
    visibilityEvent_ = SignalConnection(w, "visibility-notify-event", G_CALLBACK(onVisibility), this);
}

DesktopWindow::~DesktopWindow()
{
    // Destroying the window unmaps it: nothing of that may reach a delegate that may be going too.
    delegate_ = nullptr;
    moveReport_.reset();
    for (SignalConnection* connection : {&deleteEvent_, &configureEvent_, &mapEvent_, &unmapEvent_, &windowStateEvent_,
                                         &visibilityEvent_, &draw_, &compositedChanged_}) {
        connection->disconnect();
    }
    // The content belongs to the application, not to the window: take it out before the window
    // goes, or destroying the window would destroy the views inside it too.
    if (contentHost_) {
        contentHost_->attachToWindow(nullptr, {});
        gtk_container_remove(GTK_CONTAINER(layout_), contentHost_->widget());
    }
    gtk_widget_destroy(window_.get());
}

void DesktopWindow::applyStyle()
{
    GtkWindow* w = gtkWindow();
    const unsigned style = spec_.styleMask;
    const bool titled = style & kStyleTitled;
    gtk_window_set_title(w, spec_.title.c_str());
    gtk_window_set_decorated(w, titled);
    gtk_window_set_deletable(w, titled && (style & kStyleClosable));
    gtk_window_set_resizable(w, (style & kStyleResizable) != 0);
    if (style & kStyleNonactivatingPanel) {
        gtk_window_set_accept_focus(w, FALSE);
        gtk_window_set_focus_on_map(w, FALSE);
    }
    if (spec_.level < kNormalWindowLevel) gtk_window_set_keep_below(w, TRUE);
    if (spec_.level > kNormalWindowLevel) gtk_window_set_keep_above(w, TRUE);
    if (spec_.collectionBehavior & kCanJoinAllSpaces) gtk_window_stick(w);
    if (spec_.collectionBehavior & kIgnoresCycle) {
        gtk_window_set_skip_taskbar_hint(w, TRUE);
        gtk_window_set_skip_pager_hint(w, TRUE);
    }
    if (!spec_.opaque && spec_.clearBackground) {
        GtkWidget* widget = window_.get();
        GdkScreen* screen = gtk_widget_get_screen(widget);
        gtk_widget_set_visual(widget, visualFor(screen));
        gtk_widget_set_app_paintable(widget, TRUE);
        draw_ = SignalConnection(widget, "draw", G_CALLBACK(onDraw), this);
        compositedChanged_ = SignalConnection(screen, "composited-changed", G_CALLBACK(onCompositedChanged), this);
    }
    if (style & kStyleResizable) {
        gtk_window_set_default_size(w, frame_.width, frame_.height);
    } else {
        gtk_widget_set_size_request(layout_, frame_.width, frame_.height);
    }
    applyMinimumSize();
}

void DesktopWindow::applyMinimumSize()
{
    if (!spec_.minSize) return;
    // The minimum is the whole frame, title bar included; GTK's hint is for the inside.
    GdkGeometry geometry{};
    geometry.min_width = std::max(1, int(spec_.minSize->width) - extents_.left - extents_.right);
    geometry.min_height = std::max(1, int(spec_.minSize->height) - extents_.top - extents_.bottom);
    gtk_window_set_geometry_hints(gtkWindow(), nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

void DesktopWindow::setContentView(std::shared_ptr<HostView> view)
{
    if (contentHost_) {
        contentHost_->attachToWindow(nullptr, {});
        gtk_container_remove(GTK_CONTAINER(layout_), contentHost_->widget());
    }
    content_ = std::move(view);
    contentHost_ = dynamic_cast<OverlayHostView*>(content_.get());
    if (!contentHost_) return;
    gtk_box_pack_end(GTK_BOX(layout_), contentHost_->widget(), TRUE, TRUE, 0);
    contentHost_->attachToWindow(this, spec_.contentRect.size);
}

void DesktopWindow::showMainMenu(const Menu& menu)
{
    if (!(spec_.styleMask & kStyleTitled)) return;
    GtkWindow* w = gtkWindow();
    if (menuBar_) gtk_widget_destroy(std::exchange(menuBar_, nullptr));
    if (accelerators_) gtk_window_remove_accel_group(w, accelerators_.get());
    accelerators_ = GObjectRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
    gtk_window_add_accel_group(w, accelerators_.get());
    menuBar_ = buildMenuBar(menu, router_, accelerators_.get(), w);
    gtk_box_pack_start(GTK_BOX(layout_), menuBar_, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(layout_), menuBar_, 0);

    // The content keeps its own size; the menu bar comes on top of it.
    int barHeight = 0;
    gtk_widget_get_preferred_height(menuBar_, nullptr, &barHeight);
    const int width = int(std::lround(spec_.contentRect.size.width));
    const int height = int(std::lround(spec_.contentRect.size.height)) + barHeight;
    if (spec_.styleMask & kStyleResizable) {
        if (!gtk_widget_get_mapped(window_.get())) gtk_window_set_default_size(w, width, height);
    } else {
        gtk_widget_set_size_request(layout_, width, height);
    }
    frame_.height = std::max(frame_.height, height);
}

void DesktopWindow::center()
{
    GdkDisplay* display = gtk_widget_get_display(window_.get());
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    const PixelPoint target{area.x + (area.width - frame_.width) / 2, area.y + (area.height - frame_.height) / 2};
    echoes_.expect(target, hasReportedOrigin_ ? reportedOrigin_ : PixelPoint{INT_MIN, INT_MIN}, nowMs());
    frame_.x = target.x;
    frame_.y = target.y;
    gtk_window_move(gtkWindow(), target.x, target.y);
}

void DesktopWindow::orderOut()
{
    gtk_widget_hide(window_.get());
}

void DesktopWindow::makeKeyAndOrderFront()
{
    gtk_widget_show(window_.get());
    present();
}

void DesktopWindow::orderFrontRegardless()
{
    gtk_widget_show(window_.get());
}

bool DesktopWindow::isOnScreen() const
{
    return gtk_widget_get_visible(window_.get());
}

void DesktopWindow::present()
{
    gtk_widget_realize(window_.get());
    gtk_window_present_with_time(gtkWindow(), userTime(window_.get()));
}

Rect DesktopWindow::frame() const
{
    return toAppRect(frame_, primaryMonitorRect());
}

void DesktopWindow::setFrameOrigin(const Point& origin)
{
    const PixelPoint target = toPixelOrigin(origin, frame_.height, primaryMonitorRect());
    echoes_.expect(target, hasReportedOrigin_ ? reportedOrigin_ : PixelPoint{INT_MIN, INT_MIN}, nowMs());
    frame_.x = target.x;
    frame_.y = target.y;
    gtk_window_move(gtkWindow(), target.x, target.y);
}

void DesktopWindow::performDrag(const PointerEvent& event)
{
    gtk_window_begin_move_drag(gtkWindow(), event.button, int(std::lround(event.rootX)), int(std::lround(event.rootY)),
                               event.time);
}

gboolean DesktopWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    // The window is never destroyed by closing it: it is hidden when its delegate agrees.
    if (!window->delegate_ || window->delegate_->windowShouldClose(*window)) window->orderOut();
    return TRUE;
}

gboolean DesktopWindow::onConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    // A window that has not been given its size yet says nothing about where it stands.
    if (event->width <= 1 || event->height <= 1) return FALSE;
    window->measureFrameExtents(gtk_widget_get_window(widget), *event);
    const Extents& e = window->extents_;
    window->frame_.width = event->width + e.left + e.right;
    window->frame_.height = event->height + e.top + e.bottom;

    // Until the server reports a new position, the last one asked for stands.
    const PixelPoint origin{event->x - e.left, event->y - e.top};
    if (window->hasReportedOrigin_ && origin == window->reportedOrigin_) return FALSE;
    window->hasReportedOrigin_ = true;
    window->reportedOrigin_ = origin;
    window->frame_.x = origin.x;
    window->frame_.y = origin.y;
    const bool placing = !window->occlusion_.isMapped() || nowMs() - window->mappedAtMs_ < kPlacementSettleMs;
    const bool echo = window->echoes_.isEcho(origin, nowMs());
    if (!placing && !echo) window->scheduleMoveReport();
    return FALSE;
}

void DesktopWindow::measureFrameExtents(GdkWindow* gdkWindow, const GdkEventConfigure& inside)
{
    GdkRectangle outer;
    gdk_window_get_frame_extents(gdkWindow, &outer);
    // GDK answers a 1 by 1 rectangle when it cannot tell, for instance while the window manager
    // is still taking the window in: the last good measure stands then.
    if (outer.x > inside.x || outer.y > inside.y || outer.width < inside.width || outer.height < inside.height) return;
    const Extents extents{inside.x - outer.x, (outer.x + outer.width) - (inside.x + inside.width), inside.y - outer.y,
                          (outer.y + outer.height) - (inside.y + inside.height)};
    if (extents.left == extents_.left && extents.right == extents_.right && extents.top == extents_.top &&
        extents.bottom == extents_.bottom) {
        return;
    }
    extents_ = extents;
    applyMinimumSize();
}

void DesktopWindow::scheduleMoveReport()
{
    moveReport_ = MainLoopSource(attachTimeout(kMoveSettleMs, G_PRIORITY_DEFAULT, onMoveSettled, this));
}

gboolean DesktopWindow::onMoveSettled(gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    window->moveReport_ = MainLoopSource();
    if (window->delegate_) window->delegate_->windowDidMove(*window);
    return G_SOURCE_REMOVE;
}

gboolean DesktopWindow::onMap(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    window->mappedAtMs_ = nowMs();
    window->occlusionChanged(window->occlusion_.mapped());
    return FALSE;
}

gboolean DesktopWindow::onUnmap(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    window->occlusionChanged(window->occlusion_.unmapped());
    return FALSE;
}

gboolean DesktopWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    window->occlusionChanged(window->occlusion_.iconified(event->new_window_state & GDK_WINDOW_STATE_ICONIFIED));
    return FALSE;
}

gboolean DesktopWindow::onVisibility(GtkWidget*, GdkEventVisibility* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    window->occlusionChanged(window->occlusion_.obscured(event->state == GDK_VISIBILITY_FULLY_OBSCURED));
    return FALSE;
}

void DesktopWindow::occlusionChanged(bool changed)
{
    // WebKit stops painting and animating a page only when its view is unmapped or its window
    // iconified; it never learns that other windows cover it. Taking the content off screen
    // while nothing of it can be seen saves the work of frames that nobody sees.
    const bool shown = !occlusion_.covered();
    if (gtk_widget_get_child_visible(layout_) != shown) gtk_widget_set_child_visible(layout_, shown);
    if (changed && delegate_) delegate_->windowDidChangeOcclusionState(*this);
}

gboolean DesktopWindow::onDraw(GtkWidget* widget, cairo_t* cr, gpointer)
{
    GdkScreen* screen = gtk_widget_get_screen(widget);
    const bool seeThrough =
        gdk_screen_is_composited(screen) && gtk_widget_get_visual(widget) == gdk_screen_get_rgba_visual(screen);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (seeThrough) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
    } else {
        gdk_cairo_set_source_rgba(cr, &kOpaqueFallback);
    }
    cairo_paint(cr);
    cairo_restore(cr);
    return FALSE;
}

void DesktopWindow::onCompositedChanged(GdkScreen* screen, gpointer self)
{
    static_cast<DesktopWindow*>(self)->matchVisual(screen);
}

void DesktopWindow::matchVisual(GdkScreen* screen)
{
    GtkWidget* widget = window_.get();
    GdkVisual* visual = visualFor(screen);
    if (gtk_widget_get_visual(widget) == visual) {
        gtk_widget_queue_draw(widget);
        return;
    }
    // A window's visual is fixed once it exists on the server: it is made anew, in its place.
    const bool shown = gtk_widget_get_visible(widget);
    const PixelPoint origin{frame_.x, frame_.y};
    if (gtk_widget_get_realized(widget)) {
        gtk_widget_hide(widget);
        gtk_widget_unrealize(widget);
        hasReportedOrigin_ = false;
    }
    gtk_widget_set_visual(widget, visual);
    echoes_.expect(origin, PixelPoint{INT_MIN, INT_MIN}, nowMs());
    gtk_window_move(gtkWindow(), origin.x, origin.y);
    if (shown) gtk_widget_show(widget);
}
