#pragma once

#include "platform/menu.h"

struct PointerEvent;
class View;

class Menus {
public:
    virtual ~Menus() = default;
    // Opens the menu at the pointer of the event, for the view.
    virtual void popUpContextMenu(const Menu& menu, const PointerEvent& event, View& view) = 0;
};
