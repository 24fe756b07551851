#pragma once

#include <memory>

#include <gtk/gtk.h>

#include "platform/gtk/action_router.h"
#include "platform/menu.h"

// GTK menus made from the application's menu data. Items that target the application go to the
// delegate; other items with an action are editing commands for the focused widget of
// `window` (of the active window when it is none). A one-letter key equivalent becomes a
// Control accelerator in `accelerators`, when given.

// A new menu bar with one entry per top-level item; the result is floating.
GtkWidget* buildMenuBar(const Menu& menu, const std::shared_ptr<ActionRouter>& router, GtkAccelGroup* accelerators,
                        GtkWindow* window);

// A new pop-up menu, shown and ready; the result is floating.
GtkWidget* buildMenu(const Menu& menu, const std::shared_ptr<ActionRouter>& router, GtkAccelGroup* accelerators,
                     GtkWindow* window);
