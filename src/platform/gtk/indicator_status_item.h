#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <libayatana-appindicator/app-indicator.h>

#include "platform/gtk/action_router.h"
#include "platform/gtk/glib_handles.h"
#include "platform/status_item.h"

// The status item as a StatusNotifierItem through libayatana-appindicator. Its icons are our
// own, looked up in the icon theme under `iconThemePath` as well as the installed themes.
// Where no tray runs, the item simply stays unseen.
class IndicatorStatusItem final : public StatusItem {
public:
    IndicatorStatusItem(std::shared_ptr<ActionRouter> router, const std::filesystem::path& iconThemePath);

    bool hasButton() const override { return true; }
    bool setButtonImage(const std::string& symbolName, const std::string& accessibilityDescription) override;
    // Trays show the item's title where a button would show its tool tip.
    void setToolTip(const std::string& text) override;
    void setMenu(const Menu& menu) override;

private:
    std::shared_ptr<ActionRouter> router_;
    GObjectRef<AppIndicator> indicator_;
    GObjectRef<GtkWidget> menu_;
};

class IndicatorStatusBar final : public StatusBar {
public:
    IndicatorStatusBar(std::shared_ptr<ActionRouter> router, std::filesystem::path iconThemePath)
        : router_(std::move(router)), iconThemePath_(std::move(iconThemePath))
    {
    }
    // The length is left to the tray, which sizes every item to its icon.
    std::shared_ptr<StatusItem> statusItemWithLength(double length) override;

private:
    std::shared_ptr<ActionRouter> router_;
    std::filesystem::path iconThemePath_;
};

// The icon that stands for a symbol name of the application, or none.
const char* iconForSymbol(const std::string& symbolName);
