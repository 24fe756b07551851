#pragma once

// Every text the application shell shows, exactly as the user reads it.

inline constexpr char kAppName[] = "琥珀灯笺";

// The actions menu, in the main menu, the status item and the pendant's context menu.
inline constexpr char kActionsMenuTitle[] = "花信";
inline constexpr char kComposeTitle[] = "制作一份花信";
inline constexpr char kReadAgainTitle[] = "回看收藏的花信";
inline constexpr char kShowSavedTitle[] = "显示桌面挂饰";
inline constexpr char kHidePendantTitle[] = "收起桌面挂饰";
inline constexpr char kImportCodeTitle[] = "导入收藏码…";
inline constexpr char kExportCardTitle[] = "导出送给朋友的网页…";
inline constexpr char kQuitTitle[] = "退出琥珀灯笺";

inline constexpr char kEditMenuTitle[] = "编辑";

// The status item.
inline constexpr char kStatusSymbolName[] = "sparkles";

// Windows.
inline constexpr char kEditorTitle[] = "琥珀灯笺";
inline constexpr char kPendantTitle[] = "生日花圣诞树";

// Alerts.
inline constexpr char kOkButton[] = "好";
inline constexpr char kNothingKeptMessage[] = "还没有收藏的树";
inline constexpr char kNothingKeptInformative[] = "打开花信，读完留言后点「留在 Mac 桌面」。";
inline constexpr char kPageMissingMessage[] = "琥珀灯笺无法启动";
inline constexpr char kPageMissingInformative[] = "找不到应用的页面文件 garden.html，请重新安装琥珀灯笺。";
