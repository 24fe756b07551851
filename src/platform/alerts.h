#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

inline constexpr int kAlertFirstButtonReturn = 1000;

// A single-line text field shown inside an alert.
struct AlertTextField {
    Size size;
    std::string placeholder;
    bool initialFirstResponder = false;
};

// A modal alert: message, informative text, buttons (the first is the default), and at most
// one text field.
struct AlertSpec {
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons;
    std::optional<AlertTextField> field;
};

struct AlertResponse {
    int button = kAlertFirstButtonReturn;  // 1000 for the first button, 1001 for the second, ...
    std::string fieldText;
};

class Alerts {
public:
    virtual ~Alerts() = default;
    // Runs the alert modally and returns once a button is pressed or the alert is dismissed.
    virtual AlertResponse runModal(const AlertSpec& alert) = 0;
};
