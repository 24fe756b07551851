#pragma once

#include "platform/alerts.h"

// Alerts as modal GtkMessageDialogs, run in a nested main loop. The first button is the
// default; a text field, when asked for, sits under the texts and has the focus. An alert closed
// without a button (Escape, the window's close button) answers 0, no button's number, so it is
// never mistaken for the first.
class DialogAlerts final : public Alerts {
public:
    AlertResponse runModal(const AlertSpec& alert) override;
};

inline constexpr int kAlertDismissed = 0;
