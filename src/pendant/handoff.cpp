/*
 * Moves the single web view between the editor window's host and the pendant panel's host, and
 * switches the application between a regular and an accessory presence to match. moveToPendant
 * sets showingPendant_ before scheduling frames, since schedulePendantFrames returns early without
 * it; moveToEditor clears it and stops the frame timer before hiding the panel.
 */
#include <algorithm>

#include "app/garden.h"
#include "pendant/drag_surface.h"
#include "pendant/pendant_texts.h"

namespace {

void fillHost(View& view, HostView& host)
{
    view.setFrame(host.bounds());
    view.setAutoresizingMask(kAutoresizeWidthAndHeight);
}

bool hasDragSurface(const HostView& host)
{
    const auto subviews = host.subviews();
    return std::any_of(subviews.begin(), subviews.end(),
                       [](const std::shared_ptr<View>& view) { return view->kind() == ViewKind::DragSurface; });
}

}  // namespace

void Garden::moveToPendant()
{
    if (!editor || !pendant || !web) return;
    showingPendant_ = true;
    editor->orderOut();

    // Detached first, then placed below every sibling of its new host, so a drag surface above it
    // takes the presses.
    web->removeFromSuperview();
    fillHost(*web, *pendantHost_);
    pendantHost_->addSubview(web, Placement::Below, nullptr);

    // Made once, at the first handoff; later handoffs keep it and its menu.
    if (!hasDragSurface(*pendantHost_)) {
        auto surface = platform_.views().makeDragSurface(pendantHost_->bounds());
        surface->setHandler(std::make_unique<DragSurface>(platform_.application(), platform_.menus()));
        surface->setAutoresizingMask(kAutoresizeWidthAndHeight);
        surface->setMenu(actions());
        surface->setAccessibilityLabel(kDragSurfaceLabel);
        // Above the web view, so left and right presses reach DragSurface instead of the page.
        pendantHost_->addSubview(surface, Placement::Above, web.get());
    }

    // The panel is placed before it is shown, and frames are scheduled after it is ordered front,
    // since the chosen interval depends on its occlusion state.
    positionPanel();
    platform_.application().setActivationPolicy(ActivationPolicy::Accessory);
    pendant->orderFrontRegardless();
    schedulePendantFrames();
}

void Garden::moveToEditor()
{
    if (!editor || !pendant || !web) return;
    showingPendant_ = false;
    if (pendantTimer_) pendantTimer_->invalidate();
    pendantTimer_.reset();
    pendant->orderOut();

    web->removeFromSuperview();
    fillHost(*web, *editorHost_);
    editorHost_->addSubview(web, Placement::Below, nullptr);

    // Back to Regular before the editor comes forward, so the application again shows as an
    // ordinary one when its editor takes focus.
    platform_.application().setActivationPolicy(ActivationPolicy::Regular);
    editor->makeKeyAndOrderFront();
    platform_.application().activateIgnoringOtherApps();
}
