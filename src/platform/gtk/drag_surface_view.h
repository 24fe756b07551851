#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/click_counter.h"
#include "platform/gtk/overlay_host_view.h"
#include "platform/menu.h"

// An input-only event box over the views behind it: it draws nothing, takes every button press
// over it and hands left and right presses to its handler, with the click count of the series.
class DragSurfaceView final : public WidgetViewBase<SurfaceView> {
public:
    explicit DragSurfaceView(const Rect& frame);

    ViewKind kind() const override { return ViewKind::DragSurface; }
    void setHandler(std::unique_ptr<PointerHandler> handler) override;
    void setMenu(std::optional<Menu> menu) override;
    const Menu* menu() const override;
    void setAccessibilityLabel(const std::string& label) override;

private:
    static gboolean onButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
    void press(const GdkEventButton& event);

    std::unique_ptr<PointerHandler> handler_;
    std::optional<Menu> menu_;
    ClickCounter clicks_;
    SignalConnection buttonPress_;
};
