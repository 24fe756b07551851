#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

// The application's desktop platform: GTK 3 windows and menus, a WebKitGTK web view, a
// status-bar indicator, the settings file and local files. This header names no GTK type, so
// the entry point stays free of GTK.

// Opens the display and builds the platform; none, with the reason on standard error, when
// there is no display to open.
std::unique_ptr<Platform> makeDesktopPlatform(int argc, char** argv);

// Tells the user why the application cannot start: on standard error, and in a dialog when a
// display is open.
void reportStartupFailure(const std::string& message, const std::string& detail);
