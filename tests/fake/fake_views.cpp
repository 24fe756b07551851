/*
 * Implements the view tree of the fakes. fakeState reaches the FakeViewState behind any platform
 * view, host views keep ordered children and move views between hosts, and the factory names hosts
 * host1, host2 and so on.
 */
#include "fake/fake_views.h"

#include <algorithm>

FakeViewState* fakeState(const View& view)
{
    // dynamic_cast yields null for views that carry no FakeViewState; the const_cast lets tests
    // update state through a const reference.
    return dynamic_cast<FakeViewState*>(const_cast<View*>(&view));
}

void FakeHostView::addSubview(std::shared_ptr<View> view, Placement placement, const View* relativeTo)
{
    // The added view must be a fake view, since state is used without a null check.
    FakeViewState* state = fakeState(*view);
    std::string entry = name + ".addSubview " + state->name + (placement == Placement::Below ? " below" : " above");
    if (relativeTo) entry += " " + fakeState(*relativeTo)->name;
    log_.add(entry);

    // A view lives in one host at a time: adding it elsewhere takes it out of the old one.
    if (state->superview) state->superview->detach(*view);
    // Without a reference view, below goes to the back (start of the list) and above to the front
    // (end of the list).
    auto at = placement == Placement::Below ? children.begin() : children.end();
    if (relativeTo) {
        const auto relative = std::find_if(children.begin(), children.end(),
                                           [&](const std::shared_ptr<View>& child) { return child.get() == relativeTo; });
        // With children [a, b] and relativeTo b, below inserts before b to give [a, v, b], and
        // above inserts after it to give [a, b, v]. A reference that is not a child falls back to
        // the default position.
        if (relative != children.end()) at = placement == Placement::Below ? relative : relative + 1;
    }
    children.insert(at, view);
    // The detach before the insert also covers re-adding to the same host, so the view moves
    // instead of appearing twice.
    state->superview = this;
}

void FakeHostView::detach(const View& view)
{
    std::erase_if(children, [&](const std::shared_ptr<View>& child) { return child.get() == &view; });
    // Clears the back pointer even when the view was not among the children.
    fakeState(view)->superview = nullptr;
}

std::shared_ptr<HostView> FakeViews::makeHostView()
{
    log_.add("views.makeHostView");
    // Host frames start empty; setContentView later sizes and renames a host that becomes a
    // window's content.
    auto host = std::make_shared<FakeHostView>(log_, "host" + std::to_string(hosts.size() + 1), Rect{});
    hosts.push_back(host);
    return host;
}

std::shared_ptr<SurfaceView> FakeViews::makeDragSurface(const Rect& frame)
{
    log_.add("views.makeDragSurface " + formatNumber(frame.width()) + "x" + formatNumber(frame.height()));
    // Every drag surface gets the name "dragSurface", so several would share one log name.
    auto surface = std::make_shared<FakeSurfaceView>(log_, "dragSurface", frame);
    surfaces.push_back(surface);
    return surface;
}
