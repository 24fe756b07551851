#pragma once

#include <cstdint>

#include <gdk/gdk.h>

// The few things only X11 can tell. Xlib's headers declare a global type `Window`, as the
// application does, so they stay inside this file's own source.

bool isX11Display(GdkDisplay* display);
// The X server's current time, for a request that comes with no event of its own; a window of
// this application that GDK has realised must be given.
std::uint32_t x11ServerTime(GdkWindow* window);
// The X window behind a GDK window, 0 for none.
unsigned long x11WindowId(GdkWindow* window);

// Watches the root window for changes of the work area (a panel appearing, moving or going).
class WorkAreaWatch {
public:
    using Changed = void (*)(gpointer data);
    WorkAreaWatch(GdkScreen* screen, Changed changed, gpointer data);
    ~WorkAreaWatch();
    WorkAreaWatch(const WorkAreaWatch&) = delete;
    WorkAreaWatch& operator=(const WorkAreaWatch&) = delete;

private:
    static GdkFilterReturn onRootEvent(GdkXEvent* event, GdkEvent*, gpointer self);

    GdkWindow* root_ = nullptr;
    unsigned long atom_ = 0;
    Changed changed_;
    gpointer data_;
};
