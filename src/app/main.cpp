#include "app/garden.h"
#include "app/shell_texts.h"
#include "platform/gtk/desktop_platform.h"

int main(int argc, char** argv)
{
    std::unique_ptr<Platform> platform = makeDesktopPlatform(argc, argv);
    if (!platform) return 1;
    app = &platform->application();
    garden = Garden::create(*platform);
    // Without its page the application has nothing to show: stop before any window exists.
    if (!garden->pageURL()) {
        reportStartupFailure(kPageMissingMessage, kPageMissingInformative);
        garden.reset();
        return 1;
    }
    app->setDelegate(garden.get());
    const int status = app->run();
    // Garden's windows and web view go before the platform that made them.
    garden.reset();
    app = nullptr;
    return status;
}
