#pragma once

// The pendant's fixed texts and settings key.

inline constexpr char kDragSurfaceLabel[] = "生日花桌面挂饰，拖动可移动，右键打开菜单";

// The pendant's last user-chosen origin, as point text.
inline constexpr char kPendantPositionKey[] = "glimmetPosition";
