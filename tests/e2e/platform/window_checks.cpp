// Windows under a real window manager: the pendant's and the editor's hints, moves of the
// application's own versus the user's, occlusion, and the drag surface's presses.
#include <gtest/gtest.h>

#include <memory>

#include "app/shell_objects.h"
#include "display_support.h"
#include "pendant/drag_surface.h"
#include "platform/gtk/desktop_web_view.h"
#include "platform/gtk/desktop_window.h"
#include "platform/gtk/drag_surface_view.h"
#include "platform/gtk/monitor_screens.h"
#include "platform/gtk/overlay_host_view.h"
#include "platform/gtk/popup_menus.h"
#include "platform/gtk/x11_display.h"

namespace {

// Records each move report as the window's new origin and each occlusion report as the visibility
// at that moment, in arrival order, so tests can count reports as well as read them; closing is
// always allowed.
class RecordingWindowDelegate final : public WindowDelegate {
public:
    bool windowShouldClose(Window&) override { return true; }
    void windowDidMove(Window& window) override { moves.push_back(window.frame().origin); }
    void windowDidChangeOcclusionState(Window& window) override { occlusion.push_back(window.occlusionVisible()); }

    std::vector<Point> moves;
    std::vector<bool> occlusion;
};

// Stands in for the application object: actions sent without a target are recorded.
class RecordingApplication final : public Application, public ApplicationDelegate {
public:
    void setDelegate(ApplicationDelegate*) override {}
    int run() override { return 0; }
    void setMainMenu(const Menu&) override {}
    void setActivationPolicy(ActivationPolicy) override {}
    void activateIgnoringOtherApps() override {}
    void terminate() override {}
    // Actions sent without a target and actions performed directly land in the same list, in
    // arrival order, so tests compare the whole sequence and any duplicate shows.
    bool sendAction(std::string_view action) override { return perform(action); }

    void applicationDidFinishLaunching() override {}
    void openURLs(const std::vector<std::string>&) override {}
    bool applicationShouldHandleReopen(bool) override { return false; }
    void applicationDidChangeScreenParameters() override {}
    // Claims every action as handled, so nothing is passed further along.
    bool perform(std::string_view action) override
    {
        actions.emplace_back(action);
        return true;
    }

    std::vector<std::string> actions;
};

// Gives the decimal X11 id of the window's GDK window, for xprop, xwininfo and xdotool. Tests call
// it only after the window is shown, once the GDK window exists.
std::string windowId(DesktopWindow& window)
{
    return std::to_string(x11WindowId(gtk_widget_get_window(GTK_WIDGET(window.gtkWindow()))));
}

// Each test gets its own router, recording delegate and content view, and the same host view
// serves as the content of whichever window the test shows.
class WindowCheck : public ::testing::Test {
protected:
    // The pendant's origin {200, 300} is in the application's bottom-left coordinates. On the
    // 900-pixel-high screen, with the pendant 366 high, its X11 top edge is 900 - 300 - 366 = 234.
    // EXPECT rather than ASSERT is used because gtest allows fatal assertions only in functions
    // returning void. The extra 0.4 s lets the events of showing arrive, so later checks start
    // from settled state.
    std::shared_ptr<DesktopWindow> showPendant()
    {
        auto window = std::make_shared<DesktopWindow>(pendantPanelSpec(), router_);
        window->setDelegate(&delegate_);
        window->setContentView(host_);
        window->setFrameOrigin({200, 300});
        window->orderFrontRegardless();
        EXPECT_TRUE(spinUntil([&] { return window->occlusionVisible(); }));
        spinFor(0.4);
        return window;
    }

    std::shared_ptr<ActionRouter> router_ = std::make_shared<ActionRouter>();
    RecordingWindowDelegate delegate_;
    std::shared_ptr<OverlayHostView> host_ = std::make_shared<OverlayHostView>();
};

TEST_F(WindowCheck, ThePendantLiesBelowOtherWindowsOnEveryWorkspaceOutOfTheTaskbar)
{
    auto pendant = showPendant();
    const std::string id = windowId(*pendant);
    const std::string state = shell("xprop -id " + id + " _NET_WM_STATE WM_HINTS WM_NAME _MOTIF_WM_HINTS");
    // On every workspace: openbox records it as the desktop "all" rather than as a state.
    const std::string desktop = shell("xprop -id " + id + " _NET_WM_DESKTOP");
    EXPECT_NE(desktop.find("= 4294967295"), std::string::npos) << desktop;
    // The pendant must be below other windows, kept out of the taskbar and pager, must refuse
    // keyboard focus through the input hint, and must carry the window name given here.
    for (const char* expected : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR",
                                 "_NET_WM_STATE_SKIP_PAGER", "Client accepts input or input focus: False",
                                 "\"生日花圣诞树\""}) {
        EXPECT_NE(state.find(expected), std::string::npos) << expected << "\n" << state;
    }
    const std::string geometry = shell("xwininfo -id " + id);
    // 258 by 366 is the pendant's size in pixels; the centre used elsewhere, 329 and 417, is its
    // origin plus half of each.
    EXPECT_NE(geometry.find("Width: 258"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Height: 366"), std::string::npos) << geometry;
    // No compositor runs here: the pendant has the screen's own depth and an opaque background,
    // so that the server can tell when it is covered.
    EXPECT_NE(geometry.find("Depth: 24"), std::string::npos) << geometry;
}

TEST_F(WindowCheck, TheEditorShowsTheMainMenuAndKeepsItsMinimumSize)
{
    auto editor = std::make_shared<DesktopWindow>(editorWindowSpec(), router_);
    editor->setContentView(host_);
    editor->showMainMenu(mainMenu());
    editor->makeKeyAndOrderFront();
    ASSERT_TRUE(spinUntil([&] { return editor->occlusionVisible(); }));
    spinFor(0.3);

    const std::string id = windowId(*editor);
    const std::string tree = shell("xwininfo -id " + id);
    // xwininfo measures only the client window, without decorations, so 790 is the content width,
    // the same as the host view's bounds.
    EXPECT_NE(tree.find("Width: 790"), std::string::npos) << tree;
    EXPECT_EQ(host_->bounds().size, (Size{790, 660}));
    // The minimum is for the whole frame: the inside's minimum and the window manager's frame
    // add up to 370 by 480.
    int minWidth = 0, minHeight = 0, left = 0, right = 0, top = 0, bottom = 0;
    const std::string hints = shell("xprop -id " + id + " WM_NORMAL_HINTS | grep 'minimum size'");
    const std::string extents = shell("xprop -id " + id + " _NET_FRAME_EXTENTS");
    // The leading space in the format matches any whitespace, including the indent xprop prints
    // before "program specified". The call must fill both fields or the test stops.
    ASSERT_EQ(std::sscanf(hints.c_str(), " program specified minimum size: %d by %d", &minWidth, &minHeight), 2) << hints;
    ASSERT_EQ(std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top, &bottom),
              4)
        << extents;
    // The minimum stored on the client window covers only the inside, so adding the frame extents
    // on each side gives the whole-frame minimum the editor keeps.
    EXPECT_EQ(minWidth + left + right, 370);
    EXPECT_EQ(minHeight + top + bottom, 480);
    // frame() includes the decorations. Its height must be strictly more than the content plus the
    // decorations, so something besides the content view takes height; the main menu shown above
    // is the only other thing added.
    EXPECT_EQ(editor->frame().width(), 790 + left + right);
    EXPECT_GT(editor->frame().height(), 660 + top + bottom);

    // The name of the focused window proves that makeKeyAndOrderFront gave the editor keyboard
    // focus.
    const std::string root = shell("xdotool getwindowfocus getwindowname");
    EXPECT_NE(root.find("琥珀灯笺"), std::string::npos) << root;
}

TEST_F(WindowCheck, MenuKeyEquivalentsRunTheirCommands)
{
    RecordingApplication application;
    // The router needs its delegate before the keys are sent, or the menu commands have nowhere to
    // go.
    router_->setDelegate(&application);
    auto editor = std::make_shared<DesktopWindow>(editorWindowSpec(), router_);
    editor->setContentView(host_);
    editor->showMainMenu(mainMenu());
    editor->makeKeyAndOrderFront();
    // xdotool sends keys to whichever window has focus, so the editor must be active first or the
    // shortcuts go elsewhere.
    ASSERT_TRUE(spinUntil([&] { return gtk_window_is_active(editor->gtkWindow()); }));
    shell("xdotool key ctrl+n");
    shell("xdotool key ctrl+q");
    ASSERT_TRUE(spinUntil([&] { return application.actions.size() >= 2; }, 5));
    // Ctrl+N must give "compose" and Ctrl+Q "quit", in that order, each once.
    EXPECT_EQ(application.actions, (std::vector<std::string>{"compose", "quit"}));
}

TEST_F(WindowCheck, OwnMovesAreNeverReportedAndUserMovesAreReportedOnce)
{
    auto pendant = showPendant();
    delegate_.moves.clear();
    // The middle origin checks rounding: std::round turns {401.4, 100.6} into {401, 101}.
    for (const Point origin : {Point{400, 100}, Point{401.4, 100.6}, Point{0, 0}}) {
        pendant->setFrameOrigin(origin);
        // Waiting 0.6 s after each move gives the window manager time to report it, so an echo
        // that slipped through would be recorded.
        spinFor(0.6);
        EXPECT_EQ(pendant->frame().origin, (Point{std::round(origin.x), std::round(origin.y)}));
    }
    EXPECT_TRUE(delegate_.moves.empty());
    // X11 and the application count y from opposite edges of the 900-pixel-high screen.
    EXPECT_NE(shell("xwininfo -id " + windowId(*pendant)).find("Absolute upper-left Y:  534"), std::string::npos);

    // xdotool gives X11 top-left pixels. Back in application coordinates the y is 900 - 200 - 366
    // = 334, as the expected point below spells out.
    shell("xdotool windowmove " + windowId(*pendant) + " 300 200");
    ASSERT_TRUE(spinUntil([&] { return !delegate_.moves.empty(); }, 5));
    // The extra wait is what makes a second, duplicate report visible to the size check.
    spinFor(0.5);
    ASSERT_EQ(delegate_.moves.size(), 1u);
    EXPECT_EQ(delegate_.moves[0], (Point{300, 900 - 200 - 366}));
}

// Evaluation is asynchronous, so the loop is spun until the callback fires. A timeout, or an
// answer that is not text, yields "no answer", which never equals a real state.
std::string pageVisibility(WebView& web)
{
    std::optional<ScriptResult> result;
    web.evaluateJavaScript("document.visibilityState", [&](const ScriptResult& r) { result = r; });
    spinUntil([&] { return result.has_value(); });
    return result && result->value.text() ? *result->value.text() : "no answer";
}

TEST_F(WindowCheck, OcclusionFollowsWhatCoversThePendant)
{
    auto web = std::make_shared<DesktopWebView>(WebViewConfiguration{}, Rect{});
    host_->addSubview(web, Placement::Below, nullptr);
    TempFolder files;
    const auto page = files.write("page.html", "<!doctype html><body>");
    web->loadFileURL(fileURL(page), fileURL(page));
    auto pendant = showPendant();
    // The first page load may take much longer than later changes, hence 20 s.
    ASSERT_TRUE(spinUntil([&] { return pageVisibility(*web) == "visible"; }, 20));
    // Reports from showing the pendant are dropped, so only the covering sequence is checked.
    delegate_.occlusion.clear();

    auto coverSpec = editorWindowSpec();
    // A 900 by 800 window at origin {0, 0} spans X11 x 0–900 and y 100–900. The pendant spans x
    // 200–458 and y 234–600, so it is fully covered.
    coverSpec.contentRect.size = {900, 800};
    auto cover = std::make_shared<DesktopWindow>(coverSpec, router_);
    cover->setFrameOrigin({0, 0});
    cover->makeKeyAndOrderFront();
    ASSERT_TRUE(spinUntil([&] { return !pendant->occlusionVisible(); }, 5));
    // Covered, the page is told that it cannot be seen, and so stops painting.
    EXPECT_TRUE(spinUntil([&] { return pageVisibility(*web) == "hidden"; }, 5));
    cover->orderOut();
    ASSERT_TRUE(spinUntil([&] { return pendant->occlusionVisible(); }, 5));
    EXPECT_TRUE(spinUntil([&] { return pageVisibility(*web) == "visible"; }, 5));
    web->removeFromSuperview();
    pendant->orderOut();
    ASSERT_TRUE(spinUntil([&] { return !pendant->occlusionVisible(); }, 5));
    // Exactly three changes are expected: covered, uncovered, then hidden by orderOut. Each change
    // is reported once.
    EXPECT_EQ(delegate_.occlusion, (std::vector<bool>{false, true, false}));
}

// Stacks a page that counts its own mousedown events under a drag surface, so each test can tell
// whether a press went to the surface, to the page, or moved the window.
class DragSurfaceCheck : public WindowCheck {
protected:
    void SetUp() override
    {
        WebViewConfiguration configuration;
        web_ = std::make_shared<DesktopWebView>(configuration, Rect{});
        // Both views follow the host's size, so the surface covers the whole page.
        web_->setAutoresizingMask(kAutoresizeWidthAndHeight);
        host_->addSubview(web_, Placement::Below, nullptr);
        const auto page = files_.write("page.html",
                                       "<!doctype html><body style='margin:0;height:100vh'><script>window.presses = 0;"
                                       "addEventListener('mousedown', () => ++window.presses);</script>");
        surface_ = std::make_shared<DragSurfaceView>(host_->bounds());
        surface_->setAutoresizingMask(kAutoresizeWidthAndHeight);
        surface_->setHandler(std::make_unique<DragSurface>(application_, menus_));
        surface_->setMenu(actionsMenu());
        // The surface goes above the page so that presses reach it first.
        host_->addSubview(surface_, Placement::Above, web_.get());
        pendant_ = showPendant();
        web_->loadFileURL(fileURL(page), fileURL(page));
        // Before the script has run, pagePresses returns -1, so this also waits for the page's
        // counter to exist.
        ASSERT_TRUE(spinUntil([&] { return pagePresses() == 0; }, 20));
        router_->setDelegate(&application_);
        // Drops the move reports from showing the pendant.
        delegate_.moves.clear();
    }
    void TearDown() override
    {
        web_->removeFromSuperview();
        surface_->removeFromSuperview();
    }

    int pagePresses()
    {
        std::optional<ScriptResult> result;
        web_->evaluateJavaScript("window.presses", [&](const ScriptResult& r) { result = r; });
        EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
        EXPECT_TRUE(result && result->ok()) << (result && result->error ? *result->error : "no answer");
        // -1 marks a missing or non-integer answer, as distinct from a real count of zero.
        return result && result->value.integer() ? int(*result->value.integer()) : -1;
    }

    // The pendant stands at x 200 and y 900 - 300 - 366 in X11's pixels.
    static constexpr const char* kCentre = "xdotool mousemove 329 417 ";

    TempFolder files_;
    RecordingApplication application_;
    // Base-class members are built before this class's own, so router_ already exists when menus_
    // takes it.
    PopupMenus menus_{router_};
    std::shared_ptr<DesktopWebView> web_;
    std::shared_ptr<DragSurfaceView> surface_;
    std::shared_ptr<DesktopWindow> pendant_;
};

// Subviews are listed back to front: the page first, the surface last and on top.
TEST_F(DragSurfaceCheck, SubviewsStackBackToFront)
{
    const auto subviews = host_->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0].get(), web_.get());
    EXPECT_EQ(subviews[1].get(), surface_.get());
    EXPECT_EQ(surface_->window(), pendant_.get());
}

TEST_F(DragSurfaceCheck, ADoubleClickReadsAgainOnceAndNeverReachesThePage)
{
    shell(std::string(kCentre) + "click --repeat 2 --delay 120 1");
    ASSERT_TRUE(spinUntil([&] { return !application_.actions.empty(); }, 5));
    // The pause lets any late extra action arrive before the list is compared.
    spinFor(0.6);
    EXPECT_EQ(application_.actions, (std::vector<std::string>{"readAgain"}));
    // The page counted no press: the surface took both clicks without passing them on, and a click
    // is not a drag, so no move is reported.
    EXPECT_EQ(pagePresses(), 0);
    EXPECT_TRUE(delegate_.moves.empty());

    // A triple click reads again once more, on its second press only.
    application_.actions.clear();
    // This pause keeps the triple click from continuing the double click's series, so it starts
    // fresh.
    spinFor(0.6);
    shell(std::string(kCentre) + "click --repeat 3 --delay 120 1");
    spinFor(1);
    EXPECT_EQ(application_.actions, (std::vector<std::string>{"readAgain"}));
}

TEST_F(DragSurfaceCheck, ALeftDragMovesThePendantAndReportsTheMoveOnce)
{
    // The pointer ends 79 pixels left of and 37 pixels below where it was pressed. In bottom-left
    // coordinates that moves the origin from {200, 300} to {121, 337}.
    shell(std::string(kCentre) + "mousedown 1 sleep 0.2 mousemove 300 400 sleep 0.2 mousemove 250 380 sleep 0.3 "
                                 "mouseup 1");
    ASSERT_TRUE(spinUntil([&] { return !delegate_.moves.empty(); }, 5));
    spinFor(0.5);
    ASSERT_EQ(delegate_.moves.size(), 1u);
    // The single report must carry the pendant's final origin, not an intermediate one.
    EXPECT_EQ(delegate_.moves[0], pendant_->frame().origin);
    EXPECT_EQ(pendant_->frame().origin, (Point{200 - 79, 300 + 37}));
    EXPECT_TRUE(application_.actions.empty());
    EXPECT_EQ(pagePresses(), 0);
}

TEST_F(DragSurfaceCheck, ARightClickOpensTheActionsMenuWhoseItemsRun)
{
    // Button 3 is the right button.
    shell(std::string(kCentre) + "click 3");
    GtkWidget* menu = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // The popup is found through the menus attached to the surface's widget and counts as open
        // only once it is mapped.
        GList* menus = gtk_menu_get_for_attach_widget(surface_->widget());
        menu = menus ? GTK_WIDGET(menus->data) : nullptr;
        return menu && gtk_widget_get_mapped(menu);
    }));
    spinFor(0.3);
    // The second entry: 回看收藏的花信.
    shell("xdotool key Down Down Return");
    ASSERT_TRUE(spinUntil([&] { return !application_.actions.empty(); }, 5));
    // The chosen item sends "readAgain", the same action as a double click, and the page still
    // sees no press.
    EXPECT_EQ(application_.actions, (std::vector<std::string>{"readAgain"}));
    EXPECT_EQ(pagePresses(), 0);
}

// The colour of one screen pixel as RRGGBB.
std::string screenPixel(int x, int y)
{
    // ImageMagick's import crops one pixel of the root window and prints it as text, and grep
    // keeps its first hex colour. Without a match, the raw, likely empty, text is returned and
    // cannot equal a colour.
    const std::string text = shell("import -window root -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                                   " -depth 8 txt:- | grep -o '#[0-9A-F]\\{6\\}' | head -n1");
    return text.size() >= 7 ? text.substr(1, 6) : text;
}

// A page that shows a red square, then takes it away: what was drawn must go, whether the
// desktop shows through the pendant or the pendant shows its own background.
class TransparencyCheck : public WindowCheck, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // With the parameter true, a compositor is started before anything is shown, so the
        // pendant is created on a composited screen.
        if (GetParam()) startCompositor();
        web_ = std::make_shared<DesktopWebView>(WebViewConfiguration{}, Rect{});
        // With no background of its own, the web view lets the page's transparent parts show
        // whatever is behind it.
        web_->setDrawsBackground(false);
        web_->setAutoresizingMask(kAutoresizeWidthAndHeight);
        host_->addSubview(web_, Placement::Below, nullptr);
        pendant_ = showPendant();
        const auto page = files_.write("page.html", "<!doctype html><style>html, body { background: transparent; margin: 0 }"
                                                    " #square { position: fixed; inset: 40px; background: red }</style>"
                                                    "<div id=square></div>");
        web_->loadFileURL(fileURL(page), fileURL(page));
    }
    // Stops the compositor started by this test and releases the reference.
    void TearDown() override
    {
        web_->removeFromSuperview();
        if (compositor_) {
            g_subprocess_force_exit(compositor_);
            g_object_unref(compositor_);
        }
    }
    void startCompositor()
    {
        const char* argv[] = {"xcompmgr", nullptr};
        compositor_ = g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDERR_SILENCE, nullptr);
        if (!compositor_) GTEST_SKIP() << "xcompmgr is not installed";
        // Waits until GTK itself reports a composited screen.
        ASSERT_TRUE(spinUntil([] { return gdk_screen_is_composited(gdk_screen_get_default()); }, 10));
    }
    // Waits only for the script to finish; its result is ignored.
    void run(const std::string& script)
    {
        bool done = false;
        web_->evaluateJavaScript(script, [&](const ScriptResult&) { done = true; });
        ASSERT_TRUE(spinUntil([&] { return done; }));
    }

    TempFolder files_;
    GSubprocess* compositor_ = nullptr;
    std::shared_ptr<DesktopWebView> web_;
    std::shared_ptr<DesktopWindow> pendant_;
};

TEST_P(TransparencyCheck, WhatThePageTakesAwayLeavesNoTrace)
{
    // The pendant's centre, in X11's pixels: x 200 + 129, y 900 - 300 - 366 + 183.
    ASSERT_TRUE(spinUntil([&] { return screenPixel(329, 417) == "FF0000"; }, 20));
    // 120 pixels left gives x 209. That is inside the pendant, which spans 200–458, but outside
    // the square, which is inset 40 and starts at 240.
    const std::string behind = screenPixel(329 - 120, 417);  // outside the square, inside the pendant
    run("document.getElementById('square').remove();");
    ASSERT_TRUE(spinUntil([&] { return screenPixel(329, 417) != "FF0000"; }, 5)) << "the square stayed";
    spinFor(0.5);
    // Once removed, the square's pixel must match the unchanged background beside it, with nothing
    // left over from the earlier paint.
    EXPECT_EQ(screenPixel(329, 417), behind);
    if (!GetParam()) {
        // Without a compositor the pendant paints its own fixed background colour there.
        EXPECT_EQ(behind, "FAF2E6");
    }
}

// Runs the transparency test once with a compositor and once without, naming the two runs
// "Composited" and "Opaque".
INSTANTIATE_TEST_SUITE_P(WithAndWithoutCompositor, TransparencyCheck, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Composited" : "Opaque"; });

TEST(ScreenCheck, TheMainScreenIsThePrimaryMonitorWithItsWorkArea)
{
    MonitorScreens screens;
    const auto main = screens.mainScreen();
    ASSERT_TRUE(main.has_value());
    // The test display is one 1440 by 900 monitor with nothing reserving space, so the visible
    // frame equals the whole frame.
    EXPECT_EQ(main->frame, (Rect{{0, 0}, {1440, 900}}));
    EXPECT_EQ(main->visibleFrame, (Rect{{0, 0}, {1440, 900}}));
    EXPECT_EQ(screens.screens().size(), 1u);
}

TEST(ScreenCheck, AWorkAreaChangeIsReportedOnceAndSeen)
{
    int changes = 0;
    ScreenWatcher watcher([&] { ++changes; });
    // What a panel appearing at the top of the screen does.
    shell("xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 40, 1440, 860'");
    ASSERT_TRUE(spinUntil([&] { return changes > 0; }, 5));
    // The pause lets any duplicate notification arrive before the count is checked.
    spinFor(0.3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(MonitorScreens().mainScreen()->visibleFrame, (Rect{{0, 0}, {1440, 860}}));
}

}  // namespace
