/*
 * Turns Menu data into GTK menu widgets, recursively. fill appends one widget per item, and
 * buildItem nests submenus through buildMenu. Items with an action get their activate signal
 * connected to onActivate, carrying a heap-allocated MenuCommand. The command holds only a weak
 * reference to the router, so choosing an item after the router is gone does nothing. GTK frees
 * the command through freeCommand when the handler goes away.
 */
#include "platform/gtk/menu_widgets.h"

#include <string>

namespace {

// What one menu item does when chosen; owned by the item's signal connection.
struct MenuCommand {
    std::weak_ptr<ActionRouter> router;
    std::string action;
    bool targetsApplication;
    GtkWindow* window;
};

void onActivate(GtkMenuItem*, gpointer data)
{
    const auto* command = static_cast<const MenuCommand*>(data);
    const auto router = command->router.lock();
    if (!router) return;
    if (command->targetsApplication) {
        router->sendToDelegate(command->action);
    } else {
        router->sendToFocus(command->action, command->window);
    }
}

void freeCommand(gpointer data, GClosure*)
{
    // This is the destroy notify given to g_signal_connect_data in buildItem. It runs once, when
    // the handler is disconnected or the widget is finalised.
    delete static_cast<MenuCommand*>(data);
}

// The untitled first item of a main menu shows the title of the menu it opens.
const std::string& visibleTitle(const MenuItem& item)
{
    // Example: a top-level item with an empty title and a submenu titled "Edit" is shown as
    // "Edit".
    if (item.title.empty() && item.submenu) return item.submenu->title;
    return item.title;
}

void addAccelerator(GtkWidget* widget, const std::string& key, GtkAccelGroup* accelerators)
{
    // Only one-character keys become accelerators: "s" gives Control+S, while "" or a multibyte
    // UTF-8 letter adds none. The single byte is read as unsigned, so it maps to a Latin-1 code
    // point.
    if (!accelerators || key.size() != 1) return;
    const guint keyval = gdk_unicode_to_keyval(gunichar(static_cast<unsigned char>(key[0])));
    gtk_widget_add_accelerator(widget, "activate", accelerators, keyval, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
}

GtkWidget* buildItem(const MenuItem& item, const std::shared_ptr<ActionRouter>& router, GtkAccelGroup* accelerators,
                     GtkWindow* window)
{
    if (item.separator) return gtk_separator_menu_item_new();
    GtkWidget* widget = gtk_menu_item_new_with_label(visibleTitle(item).c_str());
    if (item.submenu) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), buildMenu(*item.submenu, router, accelerators, window));
    }
    if (!item.action.empty()) {
        // Items with targetsGarden set send their action to the delegate; all others send it to
        // the focus, with this window.
        auto* command = new MenuCommand{router, item.action, item.targetsGarden, window};
        g_signal_connect_data(widget, "activate", G_CALLBACK(onActivate), command, freeCommand, GConnectFlags(0));
        // An accelerator is added only to items that have an action, because it fires the same
        // activate signal.
        addAccelerator(widget, item.keyEquivalent, accelerators);
    }
    return widget;
}

void fill(GtkMenuShell* shell, const Menu& menu, const std::shared_ptr<ActionRouter>& router,
          GtkAccelGroup* accelerators, GtkWindow* window)
{
    for (const MenuItem& item : menu.items) {
        gtk_menu_shell_append(shell, buildItem(item, router, accelerators, window));
    }
}

}  // namespace

GtkWidget* buildMenuBar(const Menu& menu, const std::shared_ptr<ActionRouter>& router, GtkAccelGroup* accelerators,
                        GtkWindow* window)
{
    GtkWidget* bar = gtk_menu_bar_new();
    fill(GTK_MENU_SHELL(bar), menu, router, accelerators, window);
    gtk_widget_show_all(bar);
    return bar;
}

GtkWidget* buildMenu(const Menu& menu, const std::shared_ptr<ActionRouter>& router, GtkAccelGroup* accelerators,
                     GtkWindow* window)
{
    GtkWidget* shell = gtk_menu_new();
    if (accelerators) gtk_menu_set_accel_group(GTK_MENU(shell), accelerators);
    fill(GTK_MENU_SHELL(shell), menu, router, accelerators, window);
    gtk_widget_show_all(shell);
    return shell;
}
