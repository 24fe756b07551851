#pragma once

#include <memory>

#include <gtk/gtk.h>

#include "platform/gtk/action_router.h"
#include "platform/gtk/glib_handles.h"
#include "platform/gtk/move_echo_filter.h"
#include "platform/gtk/occlusion_state.h"
#include "platform/gtk/screen_geometry.h"
#include "platform/menu.h"
#include "platform/views.h"
#include "platform/windows.h"

class OverlayHostView;

// A top-level GTK window made from a WindowSpec: the editor (titled, with the main menu as its
// menu bar) or the pendant (undecorated, transparent, below ordinary windows, on every
// workspace, never focused).
class DesktopWindow final : public Window {
public:
    DesktopWindow(const WindowSpec& spec, std::shared_ptr<ActionRouter> router);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool isPanel() const override { return spec_.kind == WindowKind::Panel; }
    void setDelegate(WindowDelegate* delegate) override { delegate_ = delegate; }
    void setContentView(std::shared_ptr<HostView> view) override;
    void center() override;
    void orderOut() override;
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    Rect frame() const override;
    void setFrameOrigin(const Point& origin) override;
    bool occlusionVisible() const override { return occlusion_.visible(); }
    void performDrag(const PointerEvent& event) override;

    // The main menu as this window's menu bar; only titled windows have one.
    void showMainMenu(const Menu& menu);
    bool isOnScreen() const;
    // Raises the window and gives it the focus, also when the request came from outside.
    void present();
    GtkWindow* gtkWindow() const { return GTK_WINDOW(window_.get()); }

private:
    void applyStyle();
    void applyMinimumSize();
    void measureFrameExtents(GdkWindow* gdkWindow, const GdkEventConfigure& inside);
    void occlusionChanged(bool changed);
    void matchVisual(GdkScreen* screen);
    void scheduleMoveReport();

    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean onMap(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onUnmap(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean onVisibility(GtkWidget*, GdkEventVisibility* event, gpointer self);
    static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static void onCompositedChanged(GdkScreen*, gpointer self);
    static gboolean onMoveSettled(gpointer self);

    WindowSpec spec_;
    std::shared_ptr<ActionRouter> router_;
    WindowDelegate* delegate_ = nullptr;
    GObjectRef<GtkWidget> window_;
    GtkWidget* layout_ = nullptr;   // owned by the window: menu bar on top, content below
    GtkWidget* menuBar_ = nullptr;  // owned by the layout
    GObjectRef<GtkAccelGroup> accelerators_;
    std::shared_ptr<HostView> content_;
    OverlayHostView* contentHost_ = nullptr;

    // Frame in pixels: the latest the server reported, or the position last asked for.
    PixelRect frame_;
    PixelPoint reportedOrigin_;
    bool hasReportedOrigin_ = false;
    struct Extents {
        int left = 0, right = 0, top = 0, bottom = 0;
    } extents_;
    MoveEchoFilter echoes_;
    MainLoopSource moveReport_;

    OcclusionState occlusion_;
    std::int64_t mappedAtMs_ = 0;

    SignalConnection deleteEvent_, configureEvent_, mapEvent_, unmapEvent_, windowStateEvent_, visibilityEvent_,
        draw_, compositedChanged_;
};
