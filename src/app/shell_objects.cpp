/*
 * Builds the visible objects of the shell from fixed descriptions: the menus, the editor window
 * and pendant panel specs, the web view configuration, and the status item, web view and windows
 * made from them. Menus are plain values. Command items are marked to target Garden and use the
 * action names that Garden::perform looks up, while edit items have no target. Each make function
 * takes a platform factory and a delegate, wires the delegate and content view, and returns the
 * shared object for Garden to hold.
 */
#include "app/shell_objects.h"

#include <array>

#include "app/action_names.h"
#include "app/shell_texts.h"
#include "bridge/bridge_texts.h"

namespace {

// key defaults to an empty key equivalent.
MenuItem command(const char* title, const char* action, const char* key = "")
{
    MenuItem item;
    item.title = title;
    item.action = action;
    item.keyEquivalent = key;
    // Marks the item for Garden, in contrast to the edit items, which go to whatever has the
    // keyboard focus.
    item.targetsGarden = true;
    return item;
}

MenuItem submenuItem(const char* title, Menu submenu)
{
    MenuItem item;
    item.title = title;
    // The menu is moved into shared storage, so copies of the item share one submenu.
    item.submenu = std::make_shared<Menu>(std::move(submenu));
    return item;
}

// Text editing goes to whatever has the keyboard focus: these items have no target.
struct EditCommand {
    const char* title;
    const char* action;
    const char* key;
};

// These action names end in a colon, unlike Garden's command names, and are passed to the menu
// items unchanged.
constexpr std::array<EditCommand, 5> kEditCommands{{
    {"撤销", "undo:", "z"},
    {"剪切", "cut:", "x"},
    {"复制", "copy:", "c"},
    {"粘贴", "paste:", "v"},
    {"全选", "selectAll:", "a"},
}};

// The editor's content starts at 790 by 660 and can be shrunk to 370 by 480.
constexpr Size kEditorContentSize{790, 660};
constexpr Size kEditorMinimumSize{370, 480};
// The pendant's spec carries no resizable style, so it keeps this content size.
constexpr Size kPendantContentSize{258, 366};

}  // namespace

Menu actionsMenu()
{
    // Items are appended in display order. The two separators split showing letters, exchanging
    // them, and quitting.
    Menu menu{kActionsMenuTitle, {}};
    menu.items.push_back(command(kComposeTitle, kComposeAction, "n"));
    menu.items.push_back(command(kReadAgainTitle, kReadAgainAction));
    menu.items.push_back(command(kShowSavedTitle, kShowSavedAction));
    menu.items.push_back(command(kHidePendantTitle, kHidePendantAction));
    menu.items.push_back(MenuItem::separatorItem());
    menu.items.push_back(command(kImportCodeTitle, kImportCodeAction));
    menu.items.push_back(command(kExportCardTitle, kExportCardAction));
    menu.items.push_back(MenuItem::separatorItem());
    menu.items.push_back(command(kQuitTitle, kQuitAction));
    return menu;
}

Menu editMenu()
{
    Menu menu{kEditMenuTitle, {}};
    for (const EditCommand& edit : kEditCommands) {
        MenuItem item;
        item.title = edit.title;
        item.action = edit.action;
        item.keyEquivalent = edit.key;
        menu.items.push_back(std::move(item));
    }
    return menu;
}

Menu mainMenu()
{
    // The application menu holds only quit, with the key "q". In the actions menu, only compose
    // has a key, "n".
    Menu applicationMenu{kAppName, {command(kQuitTitle, kQuitAction, "q")}};
    Menu menu;
    // The application submenu is the only one given an empty title.
    menu.items.push_back(submenuItem("", std::move(applicationMenu)));
    // A second actions menu is built here, separate from the one the status item gets through
    // Garden::actions.
    menu.items.push_back(submenuItem(kActionsMenuTitle, actionsMenu()));
    menu.items.push_back(submenuItem(kEditMenuTitle, editMenu()));
    return menu;
}

WindowSpec editorWindowSpec()
{
    WindowSpec spec;
    spec.kind = WindowKind::Window;
    spec.contentRect = {{0, 0}, kEditorContentSize};
    // The window is closable, but Garden::windowShouldClose always refuses to close the editor.
    spec.styleMask = kStyleTitled | kStyleClosable | kStyleMiniaturizable | kStyleResizable;
    spec.backing = kBackingStoreBuffered;
    spec.defer = false;
    spec.title = kEditorTitle;
    // Not released when closed, so the editor object stays usable after its window is closed.
    spec.releasedWhenClosed = false;
    spec.minSize = kEditorMinimumSize;
    return spec;
}

WindowSpec pendantPanelSpec()
{
    WindowSpec spec;
    spec.kind = WindowKind::Panel;
    spec.contentRect = {{0, 0}, kPendantContentSize};
    // Only the nonactivating-panel style is set, so the titled, closable and resizable flags are
    // absent.
    spec.styleMask = kStyleNonactivatingPanel;
    spec.backing = kBackingStoreBuffered;
    spec.defer = false;
    spec.title = kPendantTitle;
    // Opaque is off, the background is clear and there is no shadow. Together with the web view
    // drawing no background, this leaves only the page's own drawing visible.
    spec.opaque = false;
    spec.clearBackground = true;
    spec.hasShadow = false;
    spec.releasedWhenClosed = false;
    // The panel stays visible while the application is not active.
    spec.hidesOnDeactivate = false;
    spec.floatingPanel = false;
    // Directly above the desktop icons, below every ordinary window.
    spec.level = kDesktopIconWindowLevel + 1;
    // Joins all spaces, stays stationary and is left out of window cycling.
    spec.collectionBehavior = kCanJoinAllSpaces | kStationary | kIgnoresCycle;
    return spec;
}

WebViewConfiguration webViewConfiguration(ScriptMessageHandler& handler)
{
    WebViewConfiguration configuration;
    // A nonpersistent data store, so the page's web storage does not outlive the process.
    configuration.nonPersistentDataStore = true;
    // The handler is registered as a raw pointer under the name the page posts to. Garden owns the
    // web view, so the handler outlives it.
    configuration.scriptMessageHandlers.emplace_back(kScriptHandlerName, &handler);
    return configuration;
}

std::shared_ptr<StatusItem> makeStatusItem(StatusBar& statusBar, const Menu& menu)
{
    auto item = statusBar.statusItemWithLength(kVariableStatusItemLength);
    // Each button call is guarded because a status item may have no button; the menu is set either
    // way.
    if (item->hasButton()) item->setButtonImage(kStatusSymbolName, kAppName);
    if (item->hasButton()) item->setToolTip(kAppName);
    item->setMenu(menu);
    return item;
}

std::shared_ptr<WebView> makeGardenWebView(WebViews& webViews, ScriptMessageHandler& handler,
                                           NavigationDelegate& navigation)
{
    auto web = webViews.makeWebView(webViewConfiguration(handler), Rect{});
    web->setNavigationDelegate(&navigation);
    // With no background drawn, the pendant panel's clear background shows through around the
    // page.
    web->setDrawsBackground(false);
    web->setUnderPageBackgroundClear();
    return web;
}

std::shared_ptr<Window> makeEditorWindow(Windows& windows, WindowDelegate& delegate, std::shared_ptr<HostView> host)
{
    auto editor = windows.makeWindow(editorWindowSpec());
    editor->setDelegate(&delegate);
    editor->setContentView(std::move(host));
    // Only the editor is centred here; the pendant is left unpositioned by this function.
    editor->center();
    return editor;
}

std::shared_ptr<Window> makePendantPanel(Windows& windows, WindowDelegate& delegate, std::shared_ptr<HostView> host)
{
    auto pendant = windows.makeWindow(pendantPanelSpec());
    pendant->setDelegate(&delegate);
    pendant->setContentView(std::move(host));
    return pendant;
}
