#pragma once

#include <gtk/gtk.h>

#include "platform/gtk/glib_handles.h"
#include "platform/views.h"

class OverlayHostView;

// The GTK side that every view of this platform shares: its widget and the host it sits in.
class WidgetView {
public:
    virtual ~WidgetView() = default;
    virtual GtkWidget* widget() const = 0;
    virtual Rect viewFrame() const = 0;
    virtual unsigned autoresizingMask() const = 0;
    virtual View& asView() = 0;
    // Set by the host that takes the view in, cleared when it lets go.
    virtual void setSuperview(OverlayHostView* host) = 0;
};

// What a view does with its frame, its mask and its host; `Interface` is the view kind.
template <typename Interface>
class WidgetViewBase : public Interface, public WidgetView {
public:
    explicit WidgetViewBase(GtkWidget* widget, const Rect& frame = {})
        : widget_(GObjectRef<GtkWidget>::sink(widget)), frame_(frame)
    {
    }
    ~WidgetViewBase() override { detachWidget(); }

    WidgetViewBase(const WidgetViewBase&) = delete;
    WidgetViewBase& operator=(const WidgetViewBase&) = delete;

    GtkWidget* widget() const override { return widget_.get(); }
    Rect viewFrame() const override { return frame_; }
    unsigned autoresizingMask() const override { return mask_; }
    View& asView() override { return *this; }
    void setSuperview(OverlayHostView* host) override { superview_ = host; }

    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame) override { frame_ = frame; }
    void setAutoresizingMask(unsigned mask) override { mask_ = mask; }
    void removeFromSuperview() override;
    Window* window() const override;

protected:
    OverlayHostView* superview() const { return superview_; }

private:
    // A view that goes while still shown takes its widget out of the host with it.
    void detachWidget()
    {
        if (GtkWidget* parent = widget_ ? gtk_widget_get_parent(widget_.get()) : nullptr) {
            gtk_container_remove(GTK_CONTAINER(parent), widget_.get());
        }
    }

    GObjectRef<GtkWidget> widget_;
    Rect frame_;
    unsigned mask_ = 0;
    OverlayHostView* superview_ = nullptr;
};
