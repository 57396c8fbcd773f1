#include <benchmark/benchmark.h>

#include <string>

#include "core/convert.hpp"

namespace {

// A sentence of mixed letters, digits and a non-ASCII unit, repeated to size.
std::u16string Sample(std::size_t units) {
    const std::u16string sentence = u"Great Success, literally 123 \u00e9t\u00e9! ";
    std::u16string text;
    text.reserve(units);
    while (text.size() < units) text += sentence;
    text.resize(units);
    return text;
}

void BM_Convert(benchmark::State& state) {
    const std::u16string text = Sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::u16string result = quorvane::Convert(text);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_Convert)->Arg(13)->Arg(32766)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
