#include "pendant/drag_surface.h"

#include "app/action_names.h"
#include "platform/windows.h"

void DragSurface::mouseDown(SurfaceView& view, const PointerEvent& event)
{
    // Only the second press of a quick series reads again; the first and any later ones drag.
    if (event.clickCount == 2) {
        application_.sendAction(kReadAgainAction);
        return;
    }
    if (Window* window = view.window()) window->performDrag(event);
}

void DragSurface::rightMouseDown(SurfaceView& view, const PointerEvent& event)
{
    if (const Menu* menu = view.menu()) menus_.popUpContextMenu(*menu, event, view);
}
