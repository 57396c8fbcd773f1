// Convert on arbitrary UTF-16: the input's bytes, two at a time (little
// endian), are its units. Checked against the letters as the user reads them
// (not against the program's own table) and every path against the portable
// loop; any difference aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/convert.hpp"
#include "core/convert_paths.hpp"

namespace {

constexpr std::u16string_view kLetters = u"aAeEgGiIloOrRsStT";
constexpr std::u16string_view kDigits = u"44336611L00225577";

void Require(bool holds, const char* what, std::size_t at = 0) {
    if (holds) return;
    std::fprintf(stderr, "%s (unit %zu)\n", what, at);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }

    const std::u16string result = quorvane::Convert(text);
    Require(result.size() == text.size(), "length changed");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t letter = kLetters.find(text[i]);
        const char16_t expected = letter == std::u16string_view::npos ? text[i] : kDigits[letter];
        Require(result[i] == expected, "wrong unit", i);
    }

    // Started one unit in as well, so that the paths also meet the text
    // off their usual alignment.
    for (const std::size_t skip : {std::size_t{0}, std::size_t{1}}) {
        if (skip > text.size()) break;
        const std::u16string_view from = std::u16string_view(text).substr(skip);
        std::u16string portable(from.size(), u'\0');
        quorvane::paths::Portable(from.data(), from.size(), portable.data());
        for (const quorvane::paths::Named& path : quorvane::paths::All()) {
            if (!path.supported()) continue;
            std::u16string converted(from.size(), u'\0');
            path.path(from.data(), from.size(), converted.data());
            Require(converted == portable, path.name);
        }
    }
    return 0;
}
