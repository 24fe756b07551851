#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"

class HostView;
struct PointerEvent;
class Window;

// Style mask bits.
inline constexpr unsigned kStyleTitled = 1;
inline constexpr unsigned kStyleClosable = 2;
inline constexpr unsigned kStyleMiniaturizable = 4;
inline constexpr unsigned kStyleResizable = 8;
inline constexpr unsigned kStyleNonactivatingPanel = 128;

inline constexpr int kBackingStoreBuffered = 2;

// Window levels: ordinary windows stand at 0; the desktop icons far below.
inline constexpr int kNormalWindowLevel = 0;
inline constexpr int kDesktopIconWindowLevel = -2147483603;

// Collection behaviour bits.
inline constexpr unsigned kCanJoinAllSpaces = 1;
inline constexpr unsigned kStationary = 16;
inline constexpr unsigned kIgnoresCycle = 64;

enum class WindowKind { Window, Panel };

// Everything a window is made with. Fields that an ordinary window never sets keep their defaults.
struct WindowSpec {
    WindowKind kind = WindowKind::Window;
    Rect contentRect;
    unsigned styleMask = 0;
    int backing = kBackingStoreBuffered;
    bool defer = false;
    std::string title;
    bool releasedWhenClosed = true;
    std::optional<Size> minSize;  // the whole frame, title bar included
    bool opaque = true;
    bool clearBackground = false;
    bool hasShadow = true;
    bool hidesOnDeactivate = false;
    bool floatingPanel = false;
    int level = kNormalWindowLevel;
    unsigned collectionBehavior = 0;
};

class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    // The user asks to close the window; true lets it close.
    virtual bool windowShouldClose(Window& window) = 0;
    virtual void windowDidMove(Window& window) = 0;
    virtual void windowDidChangeOcclusionState(Window& window) = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual bool isPanel() const = 0;
    virtual void setDelegate(WindowDelegate* delegate) = 0;
    virtual void setContentView(std::shared_ptr<HostView> view) = 0;
    virtual void center() = 0;
    virtual void orderOut() = 0;
    // Shows the window as the key window, in front of the others.
    virtual void makeKeyAndOrderFront() = 0;
    // Shows the window without activating the application.
    virtual void orderFrontRegardless() = 0;
    virtual Rect frame() const = 0;
    virtual void setFrameOrigin(const Point& origin) = 0;
    // Whether any part of the window can be seen.
    virtual bool occlusionVisible() const = 0;
    // The window follows the pointer until the button that pressed is released.
    virtual void performDrag(const PointerEvent& event) = 0;
};

class Windows {
public:
    virtual ~Windows() = default;
    virtual std::shared_ptr<Window> makeWindow(const WindowSpec& spec) = 0;
};
