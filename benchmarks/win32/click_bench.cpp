// A whole Convert click in the real Win32 window on a 32,767- and a 1 Mi-unit
// input: from the click to the converted result in the field, selected and
// painted. Convert alone and a plain copy of the same text run beside it for
// the ratios. Prints the median of several runs of each.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "benchmarks/click_steps.hpp"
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

// Clicks Convert on a text of `units` units `runs` times and prints the
// medians; false when the result was not there, selected whole.
bool TimeClicks(quorvane::win32::FrmVorbix& form, std::size_t units, int runs) {
    const std::u16string text = quorvane::bench::Prose(units);
    std::vector<double> clicks, converts, copies;
    for (int run = 0; run < runs; ++run) {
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
        if (selStart != 0 || selEnd != units) {
            std::printf("the result was not selected whole: %lu..%lu\n", selStart, selEnd);
            return false;
        }

        QueryPerformanceCounter(&start);
        const std::u16string converted = quorvane::Convert(text);
        QueryPerformanceCounter(&end);
        if (converted.size() != units) return false;
        converts.push_back(Seconds(start, end));

        QueryPerformanceCounter(&start);
        const std::u16string copy = text;
        QueryPerformanceCounter(&end);
        if (copy.size() != units) return false;
        copies.push_back(Seconds(start, end));
    }
    const double click = Median(clicks) * 1000, convert = Median(converts) * 1000, copy = Median(copies) * 1000;
    std::printf("Convert click, %zu units, to the selected result: %.1f ms (median of %d)\n", units, click, runs);
    std::printf("  Convert alone on the same text: %.3f ms, %.2f%% of the click\n", convert, 100 * convert / click);
    std::printf("  a copy of the same std::u16string: %.3f ms; Convert takes %.2f times that\n", copy,
                convert / copy);
    return true;
}

// The handler's calls one by one, each timed (the median of `runs`), on a
// text of `units` units: where a click's time goes. Setting the result
// raises its Change event, which selects it: that runs inside SetText, and
// is timed again alone after it (reading the result back, then selecting).
void TimeSteps(quorvane::win32::FrmVorbix& form, std::size_t units, int runs) {
    const std::u16string text = quorvane::bench::Prose(units);
    const char* const steps[] = {"read the input", "Convert", "disable the input", "disable Convert",
                                 "set the result, its Change selecting it", "focus Copy", "paint",
                                 "  of the Change: read the result back", "  of the Change: select it"};
    std::vector<double> spent[std::size(steps)];
    for (int run = 0; run < runs; ++run) {
        SendMessageW(form.Handle(ControlId::cmdClear), BM_CLICK, 0, 0);
        SetWindowTextW(form.Handle(ControlId::txtType), reinterpret_cast<const wchar_t*>(text.c_str()));
        SetFocus(form.Handle(ControlId::cmdConvert));
        UpdateWindow(form.Handle());
        Pump();
        std::size_t step = 0;
        LARGE_INTEGER last, now;
        QueryPerformanceCounter(&last);
        const auto lap = [&] {
            QueryPerformanceCounter(&now);
            spent[step++].push_back(Seconds(last, now) * 1000);
            last = now;
        };
        quorvane::bench::ClickSteps(
            form,
            [&](const std::u16string& converted, const auto&) { form.SetText(ControlId::txtVorbix, converted); },
            lap);
        RedrawWindow(form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        lap();
        const std::u16string result = form.Text(ControlId::txtVorbix);
        lap();
        form.Select(ControlId::txtVorbix, 0, result.size());
        lap();
    }
    std::printf("  its steps (median of %d, ms):\n", runs);
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        std::printf("    %-42s %9.3f\n", steps[step], Median(spent[step]));
    }
}

}  // namespace

int main() {
    quorvane::win32::FrmVorbix form;
    if (!form.Create(GetModuleHandleW(nullptr))) return 1;
    form.Show(SW_SHOWNORMAL);
    Pump();
    bool timed = true;
    for (const auto& [units, runs] : {std::pair<std::size_t, int>{32767, 15}, {std::size_t{1} << 20, 7}}) {
        timed = timed && TimeClicks(form, units, runs);
        if (timed) TimeSteps(form, units, runs / 2 + 1);
    }
    DestroyWindow(form.Handle());
    return timed ? 0 : 1;
}
