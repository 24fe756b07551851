/*
 * Hosts subviews as overlay children of a GtkOverlay. subviews_ is kept in back-to-front order,
 * and restack mirrors that order into the overlay after each insertion. Only WidgetViews are
 * accepted. Each one either fills the host or gets a fixed frame measured from the host's
 * bottom-left corner. Until GTK has allocated the widget, bounds reports the content size that
 * attachToWindow recorded.
 */
#include "platform/gtk/overlay_host_view.h"

#include <algorithm>

#include "platform/gtk/desktop_window.h"

OverlayHostView::OverlayHostView() : WidgetViewBase<HostView>(gtk_overlay_new())
{
    gtk_widget_set_hexpand(widget(), TRUE);
    gtk_widget_set_vexpand(widget(), TRUE);
    gtk_widget_show(widget());
}

OverlayHostView::~OverlayHostView()
{
    // Each child is told it has no superview and taken out of the overlay, so no widget view keeps
    // pointing at this destroyed host.
    for (Subview& subview : subviews_) {
        subview.widgetView->setSuperview(nullptr);
        gtk_container_remove(GTK_CONTAINER(widget()), subview.widgetView->widget());
    }
}

Window* OverlayHostView::window() const
{
    return window_;
}

Rect OverlayHostView::frame() const
{
    return bounds();
}

Rect OverlayHostView::bounds() const
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget(), &allocation);
    // Until the window has been laid out the host has no real allocation yet.
    if (!gtk_widget_get_realized(widget()) || allocation.width <= 1 || allocation.height <= 1) {
        return {{0, 0}, contentSize_};
    }
    return {{0, 0}, {double(allocation.width), double(allocation.height)}};
}

std::vector<std::shared_ptr<View>> OverlayHostView::subviews() const
{
    std::vector<std::shared_ptr<View>> views;
    for (const Subview& subview : subviews_) views.push_back(subview.view);
    return views;
}

void OverlayHostView::addSubview(std::shared_ptr<View> view, Placement placement, const View* relativeTo)
{
    auto* widgetView = dynamic_cast<WidgetView*>(view.get());
    // Views that are not WidgetViews, and the host itself, are ignored without notice.
    if (!widgetView || view.get() == this) return;
    // The view leaves any previous superview first, so it never sits in two hosts. If this host
    // already holds it, it is taken out here and reinserted at its new place.
    view->removeFromSuperview();

    auto relative = std::find_if(subviews_.begin(), subviews_.end(),
                                 [&](const Subview& s) { return s.view.get() == relativeTo; });
    auto at = subviews_.end();
    // With subviews [A,B,C], Below B gives [A,X,B,C], and Below an unknown or null view puts X
    // first, at the back. Any other placement puts X right after B, giving [A,B,X,C], or appends
    // it on top when there is no match.
    if (placement == Placement::Below) {
        at = relative != subviews_.end() ? relative : subviews_.begin();
    } else if (relative != subviews_.end()) {
        at = relative + 1;
    }
    subviews_.insert(at, Subview{view, widgetView});

    fitToHost(*widgetView);
    gtk_overlay_add_overlay(GTK_OVERLAY(widget()), widgetView->widget());
    widgetView->setSuperview(this);
    gtk_widget_show(widgetView->widget());
    restack();
}

void OverlayHostView::removeSubview(const View& view)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Subview& s) { return s.view.get() == &view; });
    if (it == subviews_.end()) return;
    // Keep the view alive until its widget is out of the overlay.
    Subview leaving = *it;
    subviews_.erase(it);
    leaving.widgetView->setSuperview(nullptr);
    gtk_container_remove(GTK_CONTAINER(widget()), leaving.widgetView->widget());
}

void OverlayHostView::attachToWindow(DesktopWindow* window, Size contentSize)
{
    window_ = window;
    contentSize_ = contentSize;
}

void OverlayHostView::restack()
{
    int index = 0;
    for (const Subview& subview : subviews_) {
        // Overlay children are drawn in index order, so the first entry of subviews_ ends up
        // behind all the others.
        gtk_overlay_reorder_overlay(GTK_OVERLAY(widget()), subview.widgetView->widget(), index++);
    }
}

void OverlayHostView::fitToHost(WidgetView& view)
{
    GtkWidget* child = view.widget();
    if ((view.autoresizingMask() & kAutoresizeWidthAndHeight) == kAutoresizeWidthAndHeight) {
        gtk_widget_set_halign(child, GTK_ALIGN_FILL);
        gtk_widget_set_valign(child, GTK_ALIGN_FILL);
        // Clearing the size request undoes a fixed size left over from an earlier frame.
        gtk_widget_set_size_request(child, -1, -1);
        return;
    }
    // A fixed frame: its origin is the bottom-left corner, as everywhere in the application.
    const Rect frame = view.viewFrame();
    gtk_widget_set_halign(child, GTK_ALIGN_START);
    gtk_widget_set_valign(child, GTK_ALIGN_END);
    // Example: a frame with origin (20,30) and size 100×50 gives a 100×50 child 20 pixels from the
    // left edge and 30 from the bottom edge. Fractions are cut off by the int conversion.
    gtk_widget_set_margin_start(child, int(frame.origin.x));
    gtk_widget_set_margin_bottom(child, int(frame.origin.y));
    gtk_widget_set_size_request(child, int(frame.size.width), int(frame.size.height));
}
