/*
 * Keeps weak references to the desktop windows. Each window gets the remembered main menu when it
 * is added, and again whenever the menu changes; the list also answers which window is in front.
 */
#include "platform/gtk/window_list.h"

void WindowList::add(const std::shared_ptr<DesktopWindow>& window)
{
    windows_.push_back(window);
    if (mainMenu_) window->showMainMenu(*mainMenu_);
}

void WindowList::showMainMenu(const Menu& menu)
{
    mainMenu_ = menu;
    for (const auto& window : live()) window->showMainMenu(menu);
}

bool WindowList::anyOnScreen() const
{
    for (const auto& window : live()) {
        if (window->isOnScreen()) return true;
    }
    return false;
}

std::shared_ptr<DesktopWindow> WindowList::frontWindow() const
{
    const auto windows = live();
    // Walks from newest to oldest, skipping panels and windows that are not on screen.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->isPanel() && (*it)->isOnScreen()) return *it;
    }
    return nullptr;
}

std::vector<std::shared_ptr<DesktopWindow>> WindowList::live() const
{
    std::vector<std::shared_ptr<DesktopWindow>> windows;
    // Windows that are gone are skipped, so callers see only live ones, and the list never keeps a
    // window alive.
    for (const auto& weak : windows_) {
        if (auto window = weak.lock()) windows.push_back(std::move(window));
    }
    return windows;
}

std::shared_ptr<Window> DesktopWindows::makeWindow(const WindowSpec& spec)
{
    auto window = std::make_shared<DesktopWindow>(spec, router_);
    list_->add(window);
    return window;
}
