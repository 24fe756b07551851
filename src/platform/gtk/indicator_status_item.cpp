/*
 * Shows the application's status item through an app indicator. The constructor creates the
 * indicator with the icon for "sparkles" and makes it active. setButtonImage maps a symbol name to
 * an icon through a fixed table, and setMenu builds a GTK menu whose items report through the
 * shared router.
 */
#include "platform/gtk/indicator_status_item.h"

#include <string_view>

#include "platform/gtk/menu_widgets.h"

namespace {

constexpr char kIndicatorId[] = "amber-lantern";

struct SymbolIcon {
    std::string_view symbol;
    const char* icon;
};

// Only symbols listed here have an icon; for any other name iconForSymbol returns null, and
// setButtonImage then changes nothing and returns false.
constexpr SymbolIcon kSymbolIcons[] = {{"sparkles", "amber-lantern-sparkles"}};

}  // namespace

const char* iconForSymbol(const std::string& symbolName)
{
    for (const SymbolIcon& entry : kSymbolIcons) {
        if (entry.symbol == symbolName) return entry.icon;
    }
    return nullptr;
}

IndicatorStatusItem::IndicatorStatusItem(std::shared_ptr<ActionRouter> router, const std::filesystem::path& iconThemePath)
    : router_(std::move(router)),
      indicator_(GObjectRef<AppIndicator>::adopt(app_indicator_new_with_path(
          kIndicatorId, iconForSymbol("sparkles"), APP_INDICATOR_CATEGORY_APPLICATION_STATUS, iconThemePath.c_str())))
{
    // The fallback tray icon looks its image up in GTK's icon theme.
    gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), iconThemePath.c_str());
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_ACTIVE);
}

bool IndicatorStatusItem::setButtonImage(const std::string& symbolName, const std::string& accessibilityDescription)
{
    const char* icon = iconForSymbol(symbolName);
    if (!icon) return false;
    app_indicator_set_icon_full(indicator_.get(), icon, accessibilityDescription.c_str());
    return true;
}

void IndicatorStatusItem::setToolTip(const std::string& text)
{
    app_indicator_set_title(indicator_.get(), text.c_str());
}

void IndicatorStatusItem::setMenu(const Menu& menu)
{
    // menu_ holds the sunk reference so the menu stays alive while the indicator shows it. Calling
    // setMenu again makes menu_ drop its reference to the previous menu.
    menu_ = GObjectRef<GtkWidget>::sink(buildMenu(menu, router_, nullptr, nullptr));
    app_indicator_set_menu(indicator_.get(), GTK_MENU(menu_.get()));
}

// The length is ignored; each call makes a new item with an indicator of its own.
std::shared_ptr<StatusItem> IndicatorStatusBar::statusItemWithLength(double)
{
    return std::make_shared<IndicatorStatusItem>(router_, iconThemePath_);
}
