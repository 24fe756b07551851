#pragma once

#include "platform/application.h"
#include "platform/menus.h"
#include "platform/views.h"

// What the invisible view over the pendant does with presses: a left press drags the pendant,
// the second press of a double click reads the kept letter again, a right press opens the
// view's menu.
class DragSurface final : public PointerHandler {
public:
    DragSurface(Application& application, Menus& menus) : application_(application), menus_(menus) {}

    void mouseDown(SurfaceView& view, const PointerEvent& event) override;
    void rightMouseDown(SurfaceView& view, const PointerEvent& event) override;

private:
    Application& application_;
    Menus& menus_;
};
