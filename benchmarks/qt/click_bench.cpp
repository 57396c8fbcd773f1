// A whole Convert click in the real Qt window on a 32,767- and a 1 Mi-unit
// input: from the click to the converted result in the field, selected and
// painted.
// Convert alone, on the same text, runs beside it for the ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "benchmarks/prose.hpp"
#include "core/convert.hpp"
#include "ui/qt/frm_vorbix.hpp"
#include "ui/qt/text.hpp"

namespace {

using quorvane::ControlId;

void BM_ConvertClick(benchmark::State& state) {
    quorvane::qt::FrmVorbix form;
    form.ShowCentred();
    if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("the window never showed");
    auto* input = static_cast<QLineEdit*>(form.Control(ControlId::txtType));
    auto* result = static_cast<QLineEdit*>(form.Control(ControlId::txtVorbix));
    const QString text = quorvane::qt::ToQString(quorvane::bench::Prose(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(form.Control(ControlId::cmdClear), Qt::LeftButton);
        input->setText(text);
        form.repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        QTest::mouseClick(form.Control(ControlId::cmdConvert), Qt::LeftButton);
        form.repaint();  // as the screen will show it
    }
    if (result->selectedText().size() != text.size()) state.SkipWithError("the result was not selected whole");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertClick)->Arg(32767)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
