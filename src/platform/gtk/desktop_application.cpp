#include "platform/gtk/desktop_application.h"

DesktopApplication::DesktopApplication(std::vector<std::string> arguments, std::shared_ptr<ActionRouter> router,
                                       std::shared_ptr<WindowList> windows)
    : arguments_(std::move(arguments)),
      router_(std::move(router)),
      windows_(std::move(windows)),
      application_(GObjectRef<GtkApplication>::adopt(gtk_application_new(kApplicationId, G_APPLICATION_HANDLES_COMMAND_LINE)))
{
    commandLine_ = SignalConnection(application_.get(), "command-line", G_CALLBACK(onCommandLine), this);
    activate_ = SignalConnection(application_.get(), "activate", G_CALLBACK(onActivate), this);
}

int DesktopApplication::run()
{
    if (quitRequested_) return 0;
    std::vector<char*> argv;
    for (std::string& argument : arguments_) argv.push_back(argument.data());
    argv.push_back(nullptr);
    running_ = true;
    const int status = g_application_run(G_APPLICATION(application_.get()), int(arguments_.size()), argv.data());
    running_ = false;
    return status;
}

void DesktopApplication::activateIgnoringOtherApps()
{
    if (auto window = windows_->frontWindow()) window->present();
}

void DesktopApplication::terminate()
{
    quitRequested_ = true;
    if (running_) g_application_quit(G_APPLICATION(application_.get()));
}

int DesktopApplication::onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self)
{
    int count = 0;
    const GStrvPtr argv(g_application_command_line_get_arguments(commandLine, &count));
    // Everything after the program name, exactly as the launch was given it.
    std::vector<std::string> urls;
    for (int index = 1; index < count; ++index) urls.emplace_back(argv.get()[index]);
    static_cast<DesktopApplication*>(self)->receive(urls);
    return 0;
}

void DesktopApplication::onActivate(GApplication*, gpointer self)
{
    static_cast<DesktopApplication*>(self)->receive({});
}

void DesktopApplication::receive(const std::vector<std::string>& urls)
{
    if (!launched_) {
        finishLaunching(urls);
        return;
    }
    ApplicationDelegate* delegate = router_->delegate();
    if (!delegate) return;
    if (!urls.empty()) {
        delegate->openURLs(urls);
    } else if (delegate->applicationShouldHandleReopen(windows_->anyOnScreen())) {
        activateIgnoringOtherApps();
    }
}

void DesktopApplication::finishLaunching(const std::vector<std::string>& urls)
{
    launched_ = true;
    // The windows are not GtkApplication windows (they come and go as surfaces); without this
    // hold the application would end as soon as the first command line is handled.
    g_application_hold(G_APPLICATION(application_.get()));
    screenWatcher_ = std::make_unique<ScreenWatcher>([router = router_] {
        if (ApplicationDelegate* delegate = router->delegate()) delegate->applicationDidChangeScreenParameters();
    });
    ApplicationDelegate* delegate = router_->delegate();
    if (!delegate) return;
    // Links that came with the launch are handled first, so that start-up already finds their letter.
    if (!urls.empty()) delegate->openURLs(urls);
    delegate->applicationDidFinishLaunching();
}
