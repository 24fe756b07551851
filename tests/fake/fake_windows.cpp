/*
 * Implements the fake window's content view, moves and occlusion changes, and the window factory.
 * Programmatic moves log and notify the delegate only on a real change, user moves and occlusion
 * changes notify without logging, and the factory names windows by kind.
 */
#include "fake/fake_windows.h"

void FakeWindow::setContentView(std::shared_ptr<HostView> view)
{
    FakeViewState* state = fakeState(*view);
    // Renames the host after its window, as in "editorHost", replacing its hostN name.
    state->name = name + "Host";
    log_.add(name + ".setContentView " + state->name);
    state->contentWindow = this;
    // The content view fills the content rect's size, starting at the origin.
    state->viewFrame = {{0, 0}, spec.contentRect.size};
    content = std::move(view);
}

void FakeWindow::setFrameOrigin(const Point& origin)
{
    log_.add(name + ".setFrameOrigin " + formatPoint(origin));
    const bool moved = !(windowFrame.origin == origin);
    windowFrame.origin = origin;
    // Moving to the current origin still logs but sends no windowDidMove.
    if (moved && delegate) delegate->windowDidMove(*this);
}

void FakeWindow::userMove(const Point& origin)
{
    // A user drag comes from the desktop, so it is not logged and always notifies the delegate.
    windowFrame.origin = origin;
    if (delegate) delegate->windowDidMove(*this);
}

void FakeWindow::setOcclusionVisible(bool isVisible)
{
    visible = isVisible;
    if (delegate) delegate->windowDidChangeOcclusionState(*this);
}

std::shared_ptr<Window> FakeWindows::makeWindow(const WindowSpec& spec)
{
    // Panels are "pendant" and other windows "editor". A repeated name gets the made count plus
    // one appended, so with one editor made the next is "editor2".
    std::string name = spec.kind == WindowKind::Panel ? "pendant" : "editor";
    for (const auto& window : made) {
        if (window->name == name) name += std::to_string(made.size() + 1);
    }
    log_.add("windows.makeWindow " + name);
    made.push_back(std::make_shared<FakeWindow>(log_, name, spec));
    return made.back();
}
