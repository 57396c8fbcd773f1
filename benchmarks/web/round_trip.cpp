// Convert in the page, without the page's window: a JavaScript string into
// the module's memory, converted, and out again as a JavaScript string, by
// the steps of the page's Convert click (FrmVorbix::Text, Convert,
// FrmVorbix::SetText) and with the page's own code for moving texts
// (ui/web/units.js). benchmarks/web/against_regex.js times these.

#include <emscripten/emscripten.h>

#include <string>

#include "benchmarks/prose.hpp"
#include "core/convert.hpp"
#include "core/convert_paths.hpp"

extern "C" {
// round_trip.js: the harness's string, and the string handed back to it.
std::size_t quorvane_bench_input_length();
void quorvane_bench_input_read(char16_t* to);
void quorvane_bench_output(const char16_t* text, std::size_t length);
}

namespace {

std::u16string Input() {
    std::u16string text(quorvane_bench_input_length(), u'\0');
    quorvane_bench_input_read(text.data());
    return text;
}

void Output(std::u16string_view text) { quorvane_bench_output(text.data(), text.size()); }

// The prose of the last size asked for, and room for its conversion.
std::u16string prose;
std::u16string converted;

}  // namespace

extern "C" {

// What a Convert click does with the text.
EMSCRIPTEN_KEEPALIVE void quorvane_bench_round_trip() { Output(quorvane::Convert(Input())); }

// The same trip, unconverted: what moving the text alone costs.
EMSCRIPTEN_KEEPALIVE void quorvane_bench_copy() { Output(Input()); }

// Hands the harness the prose of this many units, and keeps it for the two below.
EMSCRIPTEN_KEEPALIVE void quorvane_bench_prose(std::size_t units) {
    prose = quorvane::bench::Prose(units);
    converted.assign(units, u'\0');
    Output(prose);
}

// Convert inside the module, its result allocated (and zero-filled first:
// emscripten's libc++ has no resize_and_overwrite).
EMSCRIPTEN_KEEPALIVE void quorvane_bench_convert() { converted = quorvane::Convert(prose); }

// This build's path alone, into memory that is there already.
EMSCRIPTEN_KEEPALIVE void quorvane_bench_path() {
    quorvane::paths::Best()(prose.data(), prose.size(), converted.data());
}

}  // extern "C"
