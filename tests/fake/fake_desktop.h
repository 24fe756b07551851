/*
 * Fakes the menu presenter, the status bar with its items, and the screen list. Menu pop-ups and
 * status item calls are logged, each status item keeps its tooltip and menu for inspection, and
 * the bar keeps every item it made. Screens are plain data a test can replace.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "fake/call_log.h"
#include "fake/fake_views.h"
#include "platform/menus.h"
#include "platform/screens.h"
#include "platform/status_item.h"

class FakeMenus final : public Menus {
public:
    explicit FakeMenus(CallLog& log) : log_(log) {}
    void popUpContextMenu(const Menu& menu, const PointerEvent&, View& view) override
    {
        const FakeViewState* state = fakeState(view);
        // Names the view by its fake state, or "?" when the view carries no FakeViewState.
        log_.add("menus.popUpContextMenu " + menu.title + " " + (state ? state->name : "?"));
    }

private:
    CallLog& log_;
};

class FakeStatusItem final : public StatusItem {
public:
    // The button and symbolExists flags fix what hasButton and setButtonImage report for the whole
    // life of the item.
    FakeStatusItem(CallLog& log, bool button, bool symbolExists)
        : hasButton_(button), symbolExists_(symbolExists), log_(log)
    {
    }
    bool hasButton() const override { return hasButton_; }
    bool setButtonImage(const std::string& symbolName, const std::string& accessibilityDescription) override
    {
        log_.add("statusItem.setButtonImage " + symbolName + " " + accessibilityDescription);
        // Reports whether the symbol was found; the image itself is never stored.
        return symbolExists_;
    }
    void setToolTip(const std::string& text) override
    {
        log_.add("statusItem.setToolTip " + text);
        toolTip = text;
    }
    void setMenu(const Menu& itemMenu) override
    {
        log_.add("statusItem.setMenu " + itemMenu.title);
        menu = itemMenu;
    }
    std::optional<std::string> toolTip;
    std::optional<Menu> menu;

private:
    bool hasButton_, symbolExists_;
    CallLog& log_;
};

class FakeStatusBar final : public StatusBar {
public:
    explicit FakeStatusBar(CallLog& log) : log_(log) {}
    std::shared_ptr<StatusItem> statusItemWithLength(double length) override
    {
        log_.add("statusBar.statusItemWithLength " + formatNumber(length));
        // Each new item copies the bar's flags at creation, so changing itemsHaveButton or
        // symbolsExist affects only items made afterwards.
        made.push_back(std::make_shared<FakeStatusItem>(log_, itemsHaveButton, symbolsExist));
        return made.back();
    }
    bool itemsHaveButton = true;
    bool symbolsExist = true;
    // Holds every item alive, in creation order.
    std::vector<std::shared_ptr<FakeStatusItem>> made;

private:
    CallLog& log_;
};

// One 1440 x 900 display with a 70 point dock below and a 25 point bar above, until a test
// says otherwise. The main screen is the first.
class FakeScreens final : public Screens {
public:
    std::optional<Screen> mainScreen() const override
    {
        // The first entry of list is the main screen; an empty list means there is no main screen.
        return list.empty() ? std::nullopt : std::optional<Screen>(list.front());
    }
    std::vector<Screen> screens() const override { return list; }

    // The second rect is the visible area: it starts at y 70 and is 805 high, so it ends at 875
    // and leaves 25 of the 900 points for the bar.
    std::vector<Screen> list{Screen{{{0, 0}, {1440, 900}}, {{0, 70}, {1440, 805}}}};
};
