#pragma once

// The page's script interface and what the user is told when it fails.

inline constexpr char kScriptHandlerName[] = "brevinGift";

// Calls into the page. Letter data never enter these texts: they travel as arguments.
inline constexpr char kGiftScript[] = "return window.brevinGarden.gift()";
inline constexpr char kComposeScript[] = "window.brevinGarden.compose()";
inline constexpr char kOpenGiftScript[] = "return window.brevinGarden.openGift(gift,mode)";
inline constexpr char kDesktopFrameScript[] = "window.brevinGarden.desktopFrame()";

// Arguments of openGift and the keys of the page's messages.
inline constexpr char kGiftKey[] = "gift";
inline constexpr char kModeKey[] = "mode";
inline constexpr char kActionKey[] = "action";

inline constexpr char kReadyAction[] = "ready";
inline constexpr char kExportAction[] = "export";
inline constexpr char kKeepAction[] = "keep";

// Show modes: where a letter is shown.
inline constexpr char kModePendant[] = "pendant";
inline constexpr char kModeRead[] = "read";

inline constexpr char kOpenGiftFailedMessage[] = "花信暂时无法显示";
