#pragma once

#include <memory>
#include <string>
#include <vector>

// Menus are plain data built by the application; the platform shows them. An item with an
// action and `targetsGarden` runs that command of the application; an item with an action and no
// target goes to whatever has the keyboard focus (the editing commands "cut:", "copy:", ...).
struct Menu;

struct MenuItem {
    std::string title;
    std::string action;       // empty: no action
    std::string keyEquivalent;  // "" or one lower-case letter, used with the platform's command modifier
    bool targetsGarden = false;
    bool separator = false;
    std::shared_ptr<Menu> submenu;

    static MenuItem separatorItem() { MenuItem item; item.separator = true; return item; }
    friend bool operator==(const MenuItem& a, const MenuItem& b);
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
    friend bool operator==(const Menu&, const Menu&) = default;
};

inline bool operator==(const MenuItem& a, const MenuItem& b)
{
    const bool sameSubmenu = a.submenu && b.submenu ? *a.submenu == *b.submenu : a.submenu == b.submenu;
    return a.title == b.title && a.action == b.action && a.keyEquivalent == b.keyEquivalent &&
           a.targetsGarden == b.targetsGarden && a.separator == b.separator && sameSubmenu;
}
