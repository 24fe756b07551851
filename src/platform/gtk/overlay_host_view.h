#pragma once

#include <memory>
#include <vector>

#include "platform/gtk/widget_view.h"

class DesktopWindow;

// A plain view that stacks its subviews on top of each other, back to front, in a GtkOverlay.
// Every subview is an overlay child, so any of them can go to any place in the stack; the web
// view keeps running while it moves between hosts.
class OverlayHostView final : public WidgetViewBase<HostView> {
public:
    OverlayHostView();
    ~OverlayHostView() override;

    ViewKind kind() const override { return ViewKind::Host; }
    Window* window() const override;
    Rect frame() const override;
    Rect bounds() const override;
    std::vector<std::shared_ptr<View>> subviews() const override;
    void addSubview(std::shared_ptr<View> view, Placement placement, const View* relativeTo) override;

    // Called by a subview leaving this host.
    void removeSubview(const View& view);
    // The window that shows this view as its content, with the size that content has until the
    // window is laid out.
    void attachToWindow(DesktopWindow* window, Size contentSize);

private:
    struct Subview {
        std::shared_ptr<View> view;
        WidgetView* widgetView;
    };
    void restack();
    static void fitToHost(WidgetView& view);

    std::vector<Subview> subviews_;
    DesktopWindow* window_ = nullptr;
    Size contentSize_;
};

template <typename Interface>
void WidgetViewBase<Interface>::removeFromSuperview()
{
    if (superview_) superview_->removeSubview(*this);
}

template <typename Interface>
Window* WidgetViewBase<Interface>::window() const
{
    return superview_ ? superview_->window() : nullptr;
}
