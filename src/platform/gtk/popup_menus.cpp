/*
 * Shows a context menu at the pointer and reuses the GTK menu built for a view until that view is
 * asked to show a different menu.
 */
#include "platform/gtk/popup_menus.h"

#include "platform/gtk/menu_widgets.h"
#include "platform/gtk/widget_view.h"

void PopupMenus::popUpContextMenu(const Menu& menu, const PointerEvent&, View& view)
{
    auto shown = shown_.find(&view);
    // Menus compare by value, so an unchanged menu reuses its widget, while a changed one has its
    // old widget destroyed first.
    if (shown != shown_.end() && !(shown->second.menu == menu)) {
        gtk_widget_destroy(shown->second.widget.get());
        shown_.erase(shown);
        shown = shown_.end();
    }
    if (shown == shown_.end()) {
        GtkWidget* widget = buildMenu(menu, router_, nullptr, nullptr);
        if (auto* widgetView = dynamic_cast<WidgetView*>(&view)) {
            gtk_menu_attach_to_widget(GTK_MENU(widget), widgetView->widget(), nullptr);
        }
        shown = shown_.insert_or_assign(&view, Shown{menu, GObjectRef<GtkWidget>::sink(widget)}).first;
    }
    // The press being handled is GTK's current event; the menu takes its grab from it.
    gtk_menu_popup_at_pointer(GTK_MENU(shown->second.widget.get()), nullptr);
}
