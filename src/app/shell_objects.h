#pragma once

#include <memory>

#include "platform/platform.h"

// The visible objects the start-up sequence builds, each with its exact properties.

Menu actionsMenu();
Menu editMenu();
// Application menu, "花信" (a new actions menu) and "编辑", left to right.
Menu mainMenu();

WindowSpec editorWindowSpec();
WindowSpec pendantPanelSpec();
WebViewConfiguration webViewConfiguration(ScriptMessageHandler& handler);

std::shared_ptr<StatusItem> makeStatusItem(StatusBar& statusBar, const Menu& menu);
std::shared_ptr<WebView> makeGardenWebView(WebViews& webViews, ScriptMessageHandler& handler,
                                           NavigationDelegate& navigation);
std::shared_ptr<Window> makeEditorWindow(Windows& windows, WindowDelegate& delegate, std::shared_ptr<HostView> host);
std::shared_ptr<Window> makePendantPanel(Windows& windows, WindowDelegate& delegate, std::shared_ptr<HostView> host);
