#pragma once

#include <windows.h>

namespace quorvane::win32 {

inline constexpr UINT kBaseDpi = 96;

// The window's DPI: its monitor's where the system tracks DPI per monitor,
// the system DPI before that.
UINT DpiOf(HWND window);

int TwipsToPixels(int twips, UINT dpi);

// The outer rectangle, at the origin, of a window whose client area is
// width x height pixels at dpi.
RECT FrameForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi);

// The platform's message font, sized for dpi. The caller deletes it.
HFONT CreateMessageFont(UINT dpi);

}  // namespace quorvane::win32
