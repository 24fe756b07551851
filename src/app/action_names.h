#pragma once

// The commands of Garden, by the names that menus and the pendant send.
inline constexpr char kComposeAction[] = "compose";
inline constexpr char kReadAgainAction[] = "readAgain";
inline constexpr char kShowSavedAction[] = "showSaved";
inline constexpr char kHidePendantAction[] = "hidePendant";
inline constexpr char kImportCodeAction[] = "importCode";
inline constexpr char kExportCardAction[] = "exportCard";
inline constexpr char kQuitAction[] = "quit";
