#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gtk/action_router.h"
#include "platform/gtk/desktop_window.h"
#include "platform/menu.h"

// The application's windows, for what concerns them all: the main menu that every titled
// window shows as its menu bar, and which window comes forward when the application is activated.
class WindowList {
public:
    void add(const std::shared_ptr<DesktopWindow>& window);
    void showMainMenu(const Menu& menu);
    bool anyOnScreen() const;
    // The ordinary window on screen that was made most recently, or none.
    std::shared_ptr<DesktopWindow> frontWindow() const;

private:
    std::vector<std::shared_ptr<DesktopWindow>> live() const;

    std::vector<std::weak_ptr<DesktopWindow>> windows_;
    std::optional<Menu> mainMenu_;
};

class DesktopWindows final : public Windows {
public:
    DesktopWindows(std::shared_ptr<ActionRouter> router, std::shared_ptr<WindowList> list)
        : router_(std::move(router)), list_(std::move(list))
    {
    }
    std::shared_ptr<Window> makeWindow(const WindowSpec& spec) override;

private:
    std::shared_ptr<ActionRouter> router_;
    std::shared_ptr<WindowList> list_;
};
