#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gift/gift.h"
#include "platform/platform.h"

// A letter waiting for the page, with the mode to show it in ("pendant" or "read").
struct PendingGift {
    Gift gift;
    std::string mode;
    friend bool operator==(const PendingGift&, const PendingGift&) = default;
};

// The centre of the application: application delegate, delegate of both windows, the web
// view's navigation delegate and script message handler, and the target of every command.
// It owns every window, the web view, the status item, the frame timer and all state.
// Member functions live in the folder of the subsystem they belong to.
class Garden final : public ApplicationDelegate,
                     public WindowDelegate,
                     public NavigationDelegate,
                     public ScriptMessageHandler,
                     public std::enable_shared_from_this<Garden> {
public:
    // The only way to make a Garden; without a store, the platform's standard one is used.
    static std::shared_ptr<Garden> create(Platform& platform, DefaultsStore* defaults = nullptr);

    DefaultsStore& defaults() const { return defaults_; }
    std::shared_ptr<Window> editor, pendant;
    std::shared_ptr<WebView> web;
    std::optional<Gift> saved;

    // src/app: start-up, objects, commands and application events
    void applicationDidFinishLaunching() override;
    Menu actions() const;
    void compose();
    void readAgain();
    void showSaved();
    void hidePendant();
    void quit();
    bool windowShouldClose(Window& window) override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    bool perform(std::string_view action) override;

    // src/app: the kept letter
    void keep(const Gift& gift);

    // src/bridge: the page
    void didReceiveScriptMessage(const ScriptMessage& message) override;
    void present(const Gift& gift, const std::string& mode);
    NavigationPolicy decidePolicyForNavigation(const std::optional<std::string>& url) override;
    void webContentProcessDidTerminate(WebView& webView) override;

    // src/pendant: the desktop pendant
    void positionPanel();
    void windowDidMove(Window& window) override;
    void applicationDidChangeScreenParameters() override;
    void schedulePendantFrames();
    void windowDidChangeOcclusionState(Window& window) override;

    // src/exchange: import, export, gift links
    void importCode();
    void exportCard();
    void openURLs(const std::vector<std::string>& urls) override;

    // Read access for tests and the platform glue.
    bool isReady() const { return ready_; }
    const std::optional<PendingGift>& pendingGift() const { return pending_; }
    bool isShowingPendant() const { return showingPendant_; }
    bool isFrameInFlight() const { return frameInFlight_; }
    const std::shared_ptr<Timer>& frameTimer() const { return pendantTimer_; }
    const std::shared_ptr<HostView>& editorHostView() const { return editorHost_; }
    const std::shared_ptr<HostView>& pendantHostView() const { return pendantHost_; }
    const std::optional<std::string>& pageURL() const { return page_; }

private:
    Garden(Platform& platform, DefaultsStore& defaults);

    void moveToPendant();
    void moveToEditor();
    void tick();
    // The save panel and the card file, for a letter the page handed over.
    void saveCard(const Gift& gift);
    // Brings the application to the front and shows a modal alert with the one button "好".
    void showAlert(const std::string& message, const std::string& informative);

    Platform& platform_;
    DefaultsStore& defaults_;
    std::shared_ptr<HostView> editorHost_, pendantHost_;
    std::shared_ptr<StatusItem> item_;
    bool ready_ = false;
    std::optional<PendingGift> pending_;
    bool showingPendant_ = false;
    std::shared_ptr<Timer> pendantTimer_;
    bool frameInFlight_ = false;
    bool changingPosition_ = false;
    std::optional<std::string> page_;  // file URL of garden.html
};

// The process-wide application object and the one Garden, set once by the entry point.
extern Application* app;
extern std::shared_ptr<Garden> garden;
