#pragma once

#include <map>
#include <memory>

#include <gtk/gtk.h>

#include "platform/gtk/action_router.h"
#include "platform/gtk/glib_handles.h"
#include "platform/menus.h"

// Context menus at the pointer. Each view keeps the menu made for it while its items stay the
// same, so an item chosen from a menu always finds the menu still there.
class PopupMenus final : public Menus {
public:
    explicit PopupMenus(std::shared_ptr<ActionRouter> router) : router_(std::move(router)) {}
    void popUpContextMenu(const Menu& menu, const PointerEvent& event, View& view) override;

private:
    struct Shown {
        Menu menu;
        GObjectRef<GtkWidget> widget;
    };
    std::shared_ptr<ActionRouter> router_;
    std::map<const View*, Shown> shown_;
};
