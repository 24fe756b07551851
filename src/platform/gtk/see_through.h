#pragma once

#include <gdk/gdk.h>

// Whether what lies behind a window can show through its transparent parts: only where a
// compositor runs and the screen has a visual with an alpha channel.
inline bool canSeeThrough(GdkScreen* screen)
{
    return screen && gdk_screen_is_composited(screen) && gdk_screen_get_rgba_visual(screen);
}

// What a transparent window and a web view without a background of its own show instead, where
// nothing can show through them.
inline constexpr GdkRGBA kOpaqueFallback{0.98, 0.95, 0.90, 1.0};
