/*
 * Gives every fake view a FakeViewState beside its platform base, through the FakeViewBase
 * template, so code holding only a View can reach its log name, frame, host and window. Host views
 * keep their children in stacking order. Surface views keep their pointer handler, menu and label
 * and let tests press on them, and the factory keeps each host and surface it made.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake/call_log.h"
#include "platform/menu.h"
#include "platform/views.h"

class FakeHostView;

// Where a fake view sits: its name in the log, its host and, for a content view, its window.
class FakeViewState {
public:
    // The virtual destructor makes the type polymorphic, which the dynamic_cast in fakeState
    // needs.
    virtual ~FakeViewState() = default;
    std::string name;
    Rect viewFrame;
    unsigned autoresizingMask = 0;
    // Set and cleared by FakeHostView; null while the view is in no host.
    FakeHostView* superview = nullptr;
    // Set only on a window's content view, and never cleared.
    Window* contentWindow = nullptr;
};

FakeViewState* fakeState(const View& view);

// Base is the platform interface; FakeViewState is mixed in beside it so fakeState can cast across
// from any platform view.
template <class Base>
class FakeViewBase : public Base, public FakeViewState {
public:
    FakeViewBase(CallLog& log, std::string viewName, const Rect& frame) : log_(log)
    {
        name = std::move(viewName);
        viewFrame = frame;
    }

    Rect frame() const override { return viewFrame; }
    void setFrame(const Rect& frame) override
    {
        // Logs entries such as "host1.setFrame {10, 20} 300x200".
        log_.add(name + ".setFrame " + formatPoint(frame.origin) + " " + formatNumber(frame.width()) + "x" +
                 formatNumber(frame.height()));
        viewFrame = frame;
    }
    void setAutoresizingMask(unsigned mask) override
    {
        log_.add(name + ".setAutoresizingMask " + std::to_string(mask));
        autoresizingMask = mask;
    }
    // Defined at the end of the header, where FakeHostView is complete.
    void removeFromSuperview() override;
    Window* window() const override;

protected:
    CallLog& log_;
};

class FakeHostView final : public FakeViewBase<HostView> {
public:
    using FakeViewBase::FakeViewBase;

    ViewKind kind() const override { return ViewKind::Host; }
    // Bounds always start at the origin with the frame's size, whatever the frame's origin.
    Rect bounds() const override { return {{0, 0}, viewFrame.size}; }
    // Returns a copy, so changing the result leaves children as it was.
    std::vector<std::shared_ptr<View>> subviews() const override { return children; }
    void addSubview(std::shared_ptr<View> view, Placement placement, const View* relativeTo) override;

    // Takes a view out without logging: the view itself logged its removal.
    void detach(const View& view);

    std::vector<std::shared_ptr<View>> children;  // back to front
};

class FakeSurfaceView final : public FakeViewBase<SurfaceView> {
public:
    using FakeViewBase::FakeViewBase;

    ViewKind kind() const override { return ViewKind::DragSurface; }
    void setHandler(std::unique_ptr<PointerHandler> pointerHandler) override
    {
        log_.add(name + ".setHandler");
        handler = std::move(pointerHandler);
    }
    void setMenu(std::optional<Menu> newMenu) override
    {
        log_.add(name + ".setMenu " + (newMenu ? newMenu->title : "none"));
        contextMenu = std::move(newMenu);
    }
    // Points into contextMenu, so the pointer goes stale after the next setMenu.
    const Menu* menu() const override { return contextMenu ? &*contextMenu : nullptr; }
    void setAccessibilityLabel(const std::string& label) override
    {
        log_.add(name + ".setAccessibilityLabel " + label);
        accessibilityLabel = label;
    }

    // Events: a press of the left or the right button over the view.
    void press(int clickCount)
    {
        // Without a handler a press does nothing.
        if (handler) handler->mouseDown(*this, PointerEvent{clickCount, 1, 0, 0, 0});
    }
    void rightPress()
    {
        if (handler) handler->rightMouseDown(*this, PointerEvent{1, 3, 0, 0, 0});
    }

    std::unique_ptr<PointerHandler> handler;
    std::optional<Menu> contextMenu;
    std::string accessibilityLabel;
};

class FakeViews final : public Views {
public:
    explicit FakeViews(CallLog& log) : log_(log) {}

    std::shared_ptr<HostView> makeHostView() override;
    std::shared_ptr<SurfaceView> makeDragSurface(const Rect& frame) override;

    // Kept in creation order; FakePlatform's host lookup and dragSurface read these lists.
    std::vector<std::shared_ptr<FakeHostView>> hosts;
    std::vector<std::shared_ptr<FakeSurfaceView>> surfaces;

private:
    CallLog& log_;
};

template <class Base>
void FakeViewBase<Base>::removeFromSuperview()
{
    log_.add(name + ".removeFromSuperview");
    // Logs even when the view is in no host; in that case nothing is detached.
    if (superview) superview->detach(*this);
}

template <class Base>
Window* FakeViewBase<Base>::window() const
{
    if (contentWindow) return contentWindow;
    // A view that is not itself a content view takes the window of its host chain, or null when
    // the chain ends without a content view.
    return superview ? superview->window() : nullptr;
}
