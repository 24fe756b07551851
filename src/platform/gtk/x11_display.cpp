/*
 * Wraps the calls only X11 provides, and each one falls back when the display or window is not
 * X11. WorkAreaWatch installs itself as a filter on the root window and calls back whenever the
 * _NET_WORKAREA property changes.
 */
#include "platform/gtk/x11_display.h"

#include <gdk/gdkx.h>

bool isX11Display(GdkDisplay* display)
{
    return display && GDK_IS_X11_DISPLAY(display);
}

std::uint32_t x11ServerTime(GdkWindow* window)
{
    if (!window || !GDK_IS_X11_WINDOW(window)) return GDK_CURRENT_TIME;
    return gdk_x11_get_server_time(window);
}

unsigned long x11WindowId(GdkWindow* window)
{
    return window && GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
}

WorkAreaWatch::WorkAreaWatch(GdkScreen* screen, Changed changed, gpointer data) : changed_(changed), data_(data)
{
    GdkDisplay* display = gdk_screen_get_display(screen);
    // On other displays root_ stays null, so no filter is added and the destructor removes none.
    if (!isX11Display(display)) return;
    root_ = gdk_screen_get_root_window(screen);
    atom_ = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WORKAREA");
    // The property-change mask is added to the root window's existing events rather than replacing
    // them.
    gdk_window_set_events(root_, GdkEventMask(gdk_window_get_events(root_) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(root_, onRootEvent, this);
}

WorkAreaWatch::~WorkAreaWatch()
{
    if (root_) gdk_window_remove_filter(root_, onRootEvent, this);
}

GdkFilterReturn WorkAreaWatch::onRootEvent(GdkXEvent* event, GdkEvent*, gpointer self)
{
    auto* watch = static_cast<WorkAreaWatch*>(self);
    const auto* x = static_cast<const XEvent*>(event);
    if (x->type == PropertyNotify && x->xproperty.atom == watch->atom_) watch->changed_(watch->data_);
    return GDK_FILTER_CONTINUE;
}
