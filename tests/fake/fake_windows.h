/*
 * A recording fake of the platform window layer for tests. Each FakeWindow appends "name.call"
 * entries to a shared CallLog and keeps its frame, delegate, content view and on-screen flag in
 * public fields. Tests drive user moves, closes and occlusion changes through its event methods.
 * FakeWindows builds these windows and exposes the `made` list to tests.
 */
#pragma once

#include <memory>
#include <vector>

#include "fake/fake_views.h"
#include "platform/windows.h"

class FakeWindow final : public Window {
public:
    // The frame starts as the spec's content rect. This works because `spec` is declared before
    // `windowFrame`, so it is already filled when `windowFrame` reads it. The log is held by
    // reference and must outlive the window.
    FakeWindow(CallLog& log, std::string windowName, WindowSpec windowSpec)
        : name(std::move(windowName)), spec(std::move(windowSpec)), windowFrame(spec.contentRect), log_(log)
    {
    }

    bool isPanel() const override { return spec.kind == WindowKind::Panel; }
    void setDelegate(WindowDelegate* windowDelegate) override
    {
        log_.add(name + ".setDelegate");
        delegate = windowDelegate;
    }
    void setContentView(std::shared_ptr<HostView> view) override;
    void center() override { log_.add(name + ".center"); }
    void orderOut() override
    {
        log_.add(name + ".orderOut");
        onScreen = false;
    }
    void makeKeyAndOrderFront() override
    {
        log_.add(name + ".makeKeyAndOrderFront");
        onScreen = true;
    }
    void orderFrontRegardless() override
    {
        log_.add(name + ".orderFrontRegardless");
        onScreen = true;
    }
    Rect frame() const override { return windowFrame; }
    // Like the platform, a move made here is reported to the delegate at once.
    void setFrameOrigin(const Point& origin) override;
    bool occlusionVisible() const override { return visible; }
    void performDrag(const PointerEvent&) override { log_.add(name + ".performDrag"); }

    // Events: the user moves or closes the window, other windows cover or uncover it.
    void userMove(const Point& origin);
    // With no delegate set the close is allowed; otherwise the delegate's answer decides. Nothing
    // is logged either way.
    bool userClose() { return delegate ? delegate->windowShouldClose(*this) : true; }
    void setOcclusionVisible(bool isVisible);

    std::string name;
    WindowSpec spec;
    Rect windowFrame;
    WindowDelegate* delegate = nullptr;
    std::shared_ptr<HostView> content;
    bool onScreen = false;
    // Starts true, so a new window counts as uncovered until a test calls setOcclusionVisible.
    bool visible = true;

private:
    // Shared with every other fake, so one log records the order of calls across all windows.
    CallLog& log_;
};

class FakeWindows final : public Windows {
public:
    explicit FakeWindows(CallLog& log) : log_(log) {}
    // The first window is named "editor", the first panel "pendant".
    std::shared_ptr<Window> makeWindow(const WindowSpec& spec) override;
    std::vector<std::shared_ptr<FakeWindow>> made;

private:
    CallLog& log_;
};
