/*
 * Wraps an input-only event box as a SurfaceView. Every button press over it goes to press, which
 * counts it into a click series using GTK's double-click time and distance. Primary presses go to
 * the handler's mouseDown and secondary ones to rightMouseDown; other buttons are counted but not
 * passed on. The menu is only stored, for callers to read through menu().
 */
#include "platform/gtk/drag_surface_view.h"

#include <atk/atk.h>

namespace {

GtkWidget* makeInputOnlyBox()
{
    GtkWidget* box = gtk_event_box_new();
    // Without a window of its own the box paints nothing; above_child puts its input window over
    // the child, so presses reach the box first.
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    gtk_event_box_set_above_child(GTK_EVENT_BOX(box), TRUE);
    gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    return box;
}

ClickCounter systemClickCounter()
{
    gint time = 400, distance = 5;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, "gtk-double-click-distance", &distance,
                 nullptr);
    return ClickCounter(std::uint32_t(std::max(time, 0)), double(distance));
}

}  // namespace

DragSurfaceView::DragSurfaceView(const Rect& frame)
    : WidgetViewBase<SurfaceView>(makeInputOnlyBox(), frame),
      clicks_(systemClickCounter()),
      buttonPress_(widget(), "button-press-event", G_CALLBACK(onButtonPress), this)
{
}

void DragSurfaceView::setHandler(std::unique_ptr<PointerHandler> handler)
{
    handler_ = std::move(handler);
}

void DragSurfaceView::setMenu(std::optional<Menu> menu)
{
    menu_ = std::move(menu);
}

const Menu* DragSurfaceView::menu() const
{
    return menu_ ? &*menu_ : nullptr;
}

void DragSurfaceView::setAccessibilityLabel(const std::string& label)
{
    if (AtkObject* accessible = gtk_widget_get_accessible(widget())) {
        atk_object_set_name(accessible, label.c_str());
    }
}

gboolean DragSurfaceView::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self)
{
    // The double and triple press events GDK adds after a plain press carry nothing new.
    if (event->type == GDK_BUTTON_PRESS) static_cast<DragSurfaceView*>(self)->press(*event);
    // Claiming every press, the extra ones too, keeps it from reaching the views beneath.
    return TRUE;
}

void DragSurfaceView::press(const GdkEventButton& event)
{
    const int button = int(event.button);
    PointerEvent pointer;
    // Counting comes before the handler check, so a series goes on across presses made while no
    // handler is set.
    pointer.clickCount = clicks_.press(button, event.x_root, event.y_root, event.time);
    pointer.button = button;
    pointer.rootX = event.x_root;
    pointer.rootY = event.y_root;
    pointer.time = event.time;
    if (!handler_) return;
    if (button == GDK_BUTTON_PRIMARY) {
        handler_->mouseDown(*this, pointer);
    } else if (button == GDK_BUTTON_SECONDARY) {
        handler_->rightMouseDown(*this, pointer);
    }
}
