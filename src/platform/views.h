#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

struct Menu;
class Window;

enum class ViewKind { Host, WebView, DragSurface };

// Width and height follow the superview: the only autoresizing the application uses.
inline constexpr unsigned kAutoresizeWidthAndHeight = 18;

class View {
public:
    virtual ~View() = default;
    virtual ViewKind kind() const = 0;
    virtual Rect frame() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    virtual void setAutoresizingMask(unsigned mask) = 0;
    // Leaves the current host; nothing happens when it has none.
    virtual void removeFromSuperview() = 0;
    // The window the view is shown in, or none.
    virtual Window* window() const = 0;
};

enum class Placement { Below = -1, Above = 1 };

// A plain view that holds other views, back to front.
class HostView : public View {
public:
    virtual Rect bounds() const = 0;
    virtual std::vector<std::shared_ptr<View>> subviews() const = 0;  // back to front
    // Below with no relative view: behind every subview. Above relative to a subview: directly
    // in front of it.
    virtual void addSubview(std::shared_ptr<View> view, Placement placement, const View* relativeTo) = 0;
};

// One press of a mouse button, as the platform saw it. The application only reads clickCount;
// the rest is handed back to the platform (window drags, context menus).
struct PointerEvent {
    int clickCount = 1;
    int button = 1;
    double rootX = 0, rootY = 0;
    std::uint32_t time = 0;
};

class SurfaceView;

// Behaviour attached to a surface view: it receives every press the view takes.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void mouseDown(SurfaceView& view, const PointerEvent& event) = 0;
    virtual void rightMouseDown(SurfaceView& view, const PointerEvent& event) = 0;
};

// An invisible view that draws nothing and takes every mouse press over it, so presses never
// reach the views behind it.
class SurfaceView : public View {
public:
    virtual void setHandler(std::unique_ptr<PointerHandler> handler) = 0;
    virtual void setMenu(std::optional<Menu> menu) = 0;
    virtual const Menu* menu() const = 0;
    virtual void setAccessibilityLabel(const std::string& label) = 0;
};

class Views {
public:
    virtual ~Views() = default;
    // A new plain view with no frame of its own; the window that takes it as content gives it a size.
    virtual std::shared_ptr<HostView> makeHostView() = 0;
    virtual std::shared_ptr<SurfaceView> makeDragSurface(const Rect& frame) = 0;
};
