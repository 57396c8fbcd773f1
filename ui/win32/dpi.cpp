/*
 * Answers DPI questions for the window code: it converts layout twips to pixels, sizes an outer
 * frame around a client area and makes the message font. DpiOf supplies the DPI, which the caller
 * then passes to the other functions. Where user32 has a per-monitor function, it is used.
 * Elsewhere the older system-wide call or SystemDpi stands in.
 */
#include "ui/win32/dpi.hpp"

#include <cstring>

namespace quorvane::win32 {
namespace {

// The per-monitor DPI functions arrived in Windows 10; looked up at run time
// so the program still starts on older systems.
template <typename Function>
Function FromUser32(const char* name) {
    // user32.dll is already loaded in a process that calls it, so GetModuleHandleW suffices and
    // there is no reference to release. A missing export gives null, which callers test before the
    // call.
    const FARPROC proc = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof proc);
    std::memcpy(&function, &proc, sizeof function);
    return function;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

}  // namespace

UINT DpiOf(HWND window) {
    static const auto getDpiForWindow = FromUser32<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    }
    return SystemDpi();
}

// There are 1440 twips to the inch. MulDiv rounds to the nearest pixel and keeps a 64-bit product:
// 100 twips at 96 DPI are 6.67, so 7 pixels.
int TwipsToPixels(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

RECT FrameForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        FromUser32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (adjustForDpi) {
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    // The adjusted frame starts at negative coordinates. Shifted to the origin, its right and
    // bottom are the outer width and height: -3 to 303 becomes 0 to 306.
    OffsetRect(&frame, -frame.left, -frame.top);
    return frame;
}

HFONT CreateMessageFont(UINT dpi) {
    static const auto parametersForDpi =
        FromUser32<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (parametersForDpi &&
        parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    // Metrics come at the system DPI here; bring the height to the window's.
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace quorvane::win32
