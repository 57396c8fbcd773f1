// A whole Convert click in the real Qt window on a 32,767- and a 1 Mi-unit
// input: from the click to the converted result in the field, selected and
// painted; then the same click's steps timed apart, to show where the time
// goes. Convert alone, on the same text, runs beside it for the ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

#include <sys/resource.h>

#include <ctime>
#include <iterator>

#include "benchmarks/click_steps.hpp"
#include "benchmarks/prose.hpp"
#include "core/convert.hpp"
#include "ui/handlers.hpp"
#include "ui/qt/frm_vorbix.hpp"
#include "ui/qt/text.hpp"

namespace {

using quorvane::ControlId;

// The window shown, with the benchmark's text of state.range(0) units.
struct Window {
    explicit Window(benchmark::State& state)
        : text(quorvane::qt::ToQString(quorvane::bench::Prose(static_cast<std::size_t>(state.range(0))))) {
        form.ShowCentred();
        if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("the window never showed");
    }

    // Clear, the text typed in and painted: ready for Convert.
    void Ready() {
        QTest::mouseClick(form.Control(ControlId::cmdClear), Qt::LeftButton);
        Input()->setText(text);
        form.repaint();
        QCoreApplication::processEvents();
    }

    void CheckSelected(benchmark::State& state) const {
        if (Result()->selectedText().size() != text.size()) state.SkipWithError("the result was not selected whole");
    }

    // Asked for each time: Clear may put a new input in the old one's place.
    QLineEdit* Input() const { return static_cast<QLineEdit*>(form.Control(ControlId::txtType)); }
    QLineEdit* Result() const { return static_cast<QLineEdit*>(form.Control(ControlId::txtVorbix)); }

    quorvane::qt::FrmVorbix form;
    const QString text;
};

// This thread's processor time in milliseconds: the steps are short, and on
// a shared machine the wall clock counts other programs' turns too.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Page faults this thread has taken: each is a trip into the kernel, for
// memory freed back to it and asked for again.
double PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

void BM_ConvertClick(benchmark::State& state) {
    Window window(state);
    QWidget* const convert = window.form.Control(ControlId::cmdConvert);
    // The click's three parts, in processor time, and the page faults they
    // take: the button paints the window at once as it is pressed and
    // again as it is released, before the handler runs.
    double spent[3] = {};
    double faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Ready();
        const double faultsBefore = PageFaults();
        state.ResumeTiming();

        const double start = ThreadMilliseconds();
        QTest::mousePress(convert, Qt::LeftButton);
        const double pressed = ThreadMilliseconds();
        QTest::mouseRelease(convert, Qt::LeftButton);
        const double released = ThreadMilliseconds();
        window.form.repaint();  // as the screen will show it
        const double painted = ThreadMilliseconds();

        spent[0] += pressed - start;
        spent[1] += released - pressed;
        spent[2] += painted - released;
        faults += PageFaults() - faultsBefore;
    }
    window.CheckSelected(state);
    const char* const parts[] = {"press", "release, handler", "paint"};
    for (std::size_t part = 0; part < std::size(parts); ++part) {
        state.counters[parts[part]] = benchmark::Counter(spent[part], benchmark::Counter::kAvgIterations);
    }
    state.counters["page faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertClick)->Arg(32767)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The click's steps timed apart; the Change event that setting the result
// raises is held back and raised on its own. Then the window is painted, as
// after the click.
void BM_ConvertClickSteps(benchmark::State& state) {
    Window window(state);
    quorvane::qt::FrmVorbix& form = window.form;
    const char* const steps[] = {"1 read input", "2 Convert", "3 disable input", "4 disable Convert",
                                 "5 set result", "6 Change: select", "7 focus Copy", "8 paint"};
    double spent[std::size(steps)] = {};
    for (auto _ : state) {
        state.PauseTiming();
        window.Ready();
        form.Control(ControlId::cmdConvert)->setFocus();  // as the click's press leaves it
        form.repaint();
        state.ResumeTiming();

        std::size_t step = 0;
        double last = ThreadMilliseconds();
        const auto lap = [&] {
            const double now = ThreadMilliseconds();
            spent[step++] += now - last;
            last = now;
        };
        quorvane::bench::ClickSteps(
            form,
            [&](const std::u16string& converted, const auto& setLap) {
                {
                    const QSignalBlocker held(window.Result());
                    form.SetText(ControlId::txtVorbix, converted);
                }
                setLap();
                quorvane::Raise(form, ControlId::txtVorbix, quorvane::ControlEvent::Change);
            },
            lap);
        form.repaint();
        lap();
    }
    window.CheckSelected(state);
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        state.counters[steps[step]] = benchmark::Counter(spent[step], benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_ConvertClickSteps)->Arg(32767)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One paint of the input field holding the text, out of focus: whole, and
// one pixel row of it, as the Convert button's own paint takes in where the
// two overlap. A click paints the input three times and the result once.
void BM_InputPaint(benchmark::State& state) {
    Window window(state);
    window.Ready();
    window.form.Control(ControlId::cmdConvert)->setFocus();
    window.form.repaint();
    QLineEdit* const input = window.Input();
    const QRect area = state.range(1) != 0 ? input->rect() : QRect(0, input->height() - 1, input->width(), 1);
    for (auto _ : state) input->repaint(area);
    state.SetLabel(state.range(1) != 0 ? "whole" : "one row");
}
BENCHMARK(BM_InputPaint)->ArgsProduct({{32767, 1 << 20}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_ConvertAlone(benchmark::State& state) {
    const std::u16string text = quorvane::bench::Prose(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(quorvane::Convert(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertAlone)->Arg(32767)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
