#pragma once

#include <string_view>

#include <gtk/gtk.h>

#include "platform/application.h"

// Where menu commands go: an action that targets the application reaches the application
// delegate; an editing action ("cut:", "copy:", ...) reaches whatever has the keyboard focus.
class ActionRouter {
public:
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* delegate() const { return delegate_; }

    // Whether the delegate knows the action.
    bool sendToDelegate(std::string_view action) const;
    // The focused widget of `window`, or of the active window when none is given.
    void sendToFocus(std::string_view action, GtkWindow* window) const;

private:
    ApplicationDelegate* delegate_ = nullptr;
};
