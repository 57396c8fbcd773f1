// A whole Convert click in the real Win32 window on a 1 Mi-unit input: from
// the click to the converted result in the field, selected and painted.
// Convert alone and a plain copy of the same text run beside it for the
// ratios. Prints the median of several runs of each.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchmarks/prose.hpp"
#include "core/convert.hpp"
#include "ui/win32/frm_vorbix.hpp"

namespace {

using quorvane::ControlId;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    constexpr std::size_t kUnits = 1 << 20;
    constexpr int kRuns = 7;
    quorvane::win32::FrmVorbix form;
    if (!form.Create(GetModuleHandleW(nullptr))) return 1;
    form.Show(SW_SHOWNORMAL);
    Pump();
    const std::u16string text = quorvane::bench::Prose(kUnits);

    std::vector<double> clicks, converts, copies;
    for (int run = 0; run < kRuns; ++run) {
        SendMessageW(form.Handle(ControlId::cmdClear), BM_CLICK, 0, 0);
        SetWindowTextW(form.Handle(ControlId::txtType), reinterpret_cast<const wchar_t*>(text.c_str()));
        UpdateWindow(form.Handle());
        Pump();

        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        // BM_CLICK presses and releases the button: its notification runs the
        // whole handler before SendMessage returns.
        SendMessageW(form.Handle(ControlId::cmdConvert), BM_CLICK, 0, 0);
        RedrawWindow(form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        QueryPerformanceCounter(&end);
        clicks.push_back(Seconds(start, end));

        DWORD selStart = 0, selEnd = 0;
        SendMessageW(form.Handle(ControlId::txtVorbix), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                     reinterpret_cast<LPARAM>(&selEnd));
        if (selStart != 0 || selEnd != kUnits) {
            std::printf("the result was not selected whole: %lu..%lu\n", selStart, selEnd);
            return 1;
        }

        QueryPerformanceCounter(&start);
        const std::u16string converted = quorvane::Convert(text);
        QueryPerformanceCounter(&end);
        if (converted.size() != kUnits) return 1;
        converts.push_back(Seconds(start, end));

        QueryPerformanceCounter(&start);
        const std::u16string copy = text;
        QueryPerformanceCounter(&end);
        if (copy.size() != kUnits) return 1;
        copies.push_back(Seconds(start, end));
    }
    const double click = Median(clicks) * 1000, convert = Median(converts) * 1000, copy = Median(copies) * 1000;
    std::printf("Convert click, 1 Mi units, to the selected result: %.1f ms (median of %d)\n", click, kRuns);
    std::printf("Convert alone on the same text:                   %.2f ms, %.1f%% of the click\n", convert,
                100 * convert / click);
    std::printf("A copy of the same std::u16string:                %.2f ms; Convert takes %.2f times that\n", copy,
                convert / copy);
    DestroyWindow(form.Handle());
    return 0;
}
