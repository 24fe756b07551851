/*
 * Builds the GTK platform. makeDesktopPlatform names the program, limits GDK's backends,
 * initialises GTK and only then constructs GtkPlatform, whose members share one ActionRouter and
 * one WindowList. DesktopViews hands out new overlay hosts and drag surfaces. reportStartupFailure
 * always writes to stderr, and when a display is open it also shows the message in a modal alert.
 */
#include "platform/gtk/gtk_platform.h"

#include <iostream>

#include <gtk/gtk.h>

#include "platform/gtk/desktop_platform.h"
#include "platform/gtk/drag_surface_view.h"
#include "platform/gtk/overlay_host_view.h"

namespace {

constexpr char kProgramName[] = "amber-lantern";
constexpr char kDisplayName[] = "琥珀灯笺";
constexpr char kCloseButton[] = "好";
constexpr char kNoDisplay[] = "琥珀灯笺需要图形界面才能运行：无法打开显示（DISPLAY 未设置或不可用）。";

}  // namespace

std::shared_ptr<HostView> DesktopViews::makeHostView()
{
    return std::make_shared<OverlayHostView>();
}

std::shared_ptr<SurfaceView> DesktopViews::makeDragSurface(const Rect& frame)
{
    return std::make_shared<DragSurfaceView>(frame);
}

// The router and window list come first in the initialiser list so that application_, windows_,
// menus_ and statusBar_ receive the shared objects. The icon folder sits beside the resource
// folder: /opt/x/share/app gives /opt/x/share/icons.
GtkPlatform::GtkPlatform(std::vector<std::string> arguments, std::filesystem::path resourceDirectory,
                         std::filesystem::path defaultsFile)
    : router_(std::make_shared<ActionRouter>()),
      windowList_(std::make_shared<WindowList>()),
      application_(std::move(arguments), router_, windowList_),
      defaults_(std::move(defaultsFile)),
      windows_(router_, windowList_),
      menus_(router_),
      statusBar_(router_, (resourceDirectory / ".." / "icons").lexically_normal()),
      resources_(std::move(resourceDirectory))
{
}

std::unique_ptr<Platform> makeDesktopPlatform(int argc, char** argv)
{
    g_set_prgname(kProgramName);
    g_set_application_name(kDisplayName);
    // Placing the pendant at a point and below other windows needs X11; under Wayland it runs
    // through XWayland.
    gdk_set_allowed_backends("x11,*");
    // With no display, this returns null after printing the message instead of continuing with GTK
    // uninitialised.
    if (!gtk_init_check(nullptr, nullptr)) {
        std::cerr << kNoDisplay << "\n";
        return nullptr;
    }
    gtk_window_set_default_icon_name(kProgramName);
    return std::make_unique<GtkPlatform>(std::vector<std::string>(argv, argv + argc),
                                         InstalledResources::defaultDirectory(), FileDefaultsStore::standardPath());
}

void reportStartupFailure(const std::string& message, const std::string& detail)
{
    std::cerr << message << "\n" << detail << "\n";
    // Without an open display only the console message is given, since a dialog needs GTK.
    if (!gdk_display_get_default()) return;
    DialogAlerts().runModal(AlertSpec{message, detail, {kCloseButton}, std::nullopt});
}
