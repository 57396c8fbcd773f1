// Convert, through each of its paths, beside a plain copy of the same
// std::u16string, allocation of the result included. Each run also shows
// its nanoseconds per unit and how many copies of the text it costs.
//   convert_bench --write_sample=FILE   writes the 1 Mi-unit text as UTF-8

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "core/convert.hpp"
#include "core/convert_paths.hpp"
#include "benchmarks/prose.hpp"

namespace {

constexpr std::int64_t kSizes[] = {1 << 10, 32 << 10, 1 << 20};

void Finish(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["units"] = static_cast<double>(state.range(0));
}

void BM_Copy(benchmark::State& state) {
    const std::u16string text = quorvane::bench::Prose(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::u16string copy = text;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_Convert(benchmark::State& state) {
    const std::u16string text = quorvane::bench::Prose(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::u16string result = quorvane::Convert(text);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// One path alone, into a string zeroed first, as C++20 alone would have it.
void BM_Path(benchmark::State& state, quorvane::paths::Path path) {
    const std::u16string text = quorvane::bench::Prose(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::u16string result(text.size(), u'\0');
        path(text.data(), text.size(), result.data());
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// Adds ns_per_unit to every run and, once the copy of the same size has
// run, x_copy: its time over the copy's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown = runs;
        for (Run& run : shown) {
            const auto units = static_cast<std::int64_t>(run.counters["units"].value);
            if (units == 0 || run.iterations == 0) continue;
            const double ns_per_unit = run.GetAdjustedRealTime() * ToNanoseconds(run.time_unit) / static_cast<double>(units);
            run.counters["ns_per_unit"] = ns_per_unit;
            if (run.run_name.function_name == "BM_Copy") copy_ns_per_unit_[units] = ns_per_unit;
            if (const auto copy = copy_ns_per_unit_.find(units); copy != copy_ns_per_unit_.end()) {
                run.counters["x_copy"] = ns_per_unit / copy->second;
            }
        }
        ConsoleReporter::ReportRuns(shown);
    }

private:
    static double ToNanoseconds(benchmark::TimeUnit unit) {
        return 1e9 / benchmark::GetTimeUnitMultiplier(unit);
    }
    std::map<std::int64_t, double> copy_ns_per_unit_;
};

void Register() {
    const auto sizes = [](benchmark::internal::Benchmark* bench) {
        for (const std::int64_t size : kSizes) bench->Arg(size);
    };
    // The copy first, so that every other run can be set against it.
    sizes(benchmark::RegisterBenchmark("BM_Copy", BM_Copy));
    sizes(benchmark::RegisterBenchmark("BM_Convert", BM_Convert));
    for (const quorvane::paths::Named& path : quorvane::paths::All()) {
        if (!path.supported()) continue;
        sizes(benchmark::RegisterBenchmark((std::string("BM_Path/") + path.name).c_str(), BM_Path, path.path));
    }
}

bool WriteSample(const char* file) {
    std::string utf8;
    for (const char16_t unit : quorvane::bench::Prose(kSizes[2])) {
        if (unit < 0x80) {
            utf8 += static_cast<char>(unit);
        } else {  // the sample has nothing above 0x7FF
            utf8 += static_cast<char>(0xC0 | (unit >> 6));
            utf8 += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    std::ofstream out(file, std::ios::binary);
    out << utf8;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kWriteSample = "--write_sample=";
    if (argc == 2 && std::strncmp(argv[1], kWriteSample, std::strlen(kWriteSample)) == 0) {
        return WriteSample(argv[1] + std::strlen(kWriteSample)) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
