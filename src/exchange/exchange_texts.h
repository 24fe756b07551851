/*
 * The fixed texts, sizes and names used by the import dialog, the card save panel and the
 * gift-link parser, exactly as the user reads them.
 */
#pragma once

// The texts of import, export and gift links, exactly as the user reads them.

// Import dialog.
inline constexpr char kImportMessage[] = "导入收藏码";
inline constexpr char kImportInformative[] = "粘贴读信后复制的收藏码，这棵树会落在你的桌面。";
inline constexpr char kImportPlaceholder[] = "KQ1.…";
// Width and height of the dialog's text field, passed to AlertTextField in importCode.
inline constexpr double kImportFieldWidth = 340;
inline constexpr double kImportFieldHeight = 28;
// Listed first in the dialog, and importCode keeps the letter only on kAlertFirstButtonReturn, so
// this button must stay first.
inline constexpr char kImportKeepButton[] = "收藏到桌面";
inline constexpr char kImportCancelButton[] = "取消";
inline constexpr char kUnreadableCodeMessage[] = "收藏码不完整";
inline constexpr char kUnreadableCodeInformative[] = "请重新复制整段收藏码。";

// Card export.
inline constexpr char kSavePanelTitle[] = "导出送给朋友的网页";
inline constexpr char kCardFileName[] = "琥珀灯笺.html";
// The only content type the save panel is given.
inline constexpr char kHtmlContentType[] = "html";
inline constexpr char kExportFailedMessage[] = "无法导出花信";
inline constexpr char kCodeFailedDescription[] = "无法生成收藏码，因为花信的格式不正确。";
// Shown when garden.html lacks the empty template tag, so fillCardTemplate returns nothing.
inline constexpr char kCorruptPageDescription[] = "无法打开文件“garden.html”，因为它的格式不正确。";

// Gift links: quillmoor://keep?gift=CODE
inline constexpr char kGiftLinkScheme[] = "quillmoor";
inline constexpr char kGiftLinkHost[] = "keep";
inline constexpr char kGiftLinkItem[] = "gift";
