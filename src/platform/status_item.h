#pragma once

#include <memory>
#include <string>

struct Menu;

inline constexpr double kVariableStatusItemLength = -1.0;

class StatusItem {
public:
    virtual ~StatusItem() = default;
    virtual bool hasButton() const = 0;
    // The named symbol as the button's image; false when there is no such symbol.
    virtual bool setButtonImage(const std::string& symbolName, const std::string& accessibilityDescription) = 0;
    virtual void setToolTip(const std::string& text) = 0;
    // Clicking the item opens the menu.
    virtual void setMenu(const Menu& menu) = 0;
};

class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual std::shared_ptr<StatusItem> statusItemWithLength(double length) = 0;
};
