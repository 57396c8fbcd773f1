#pragma once

// Worked examples of the conversion, shared by the tests of Convert and of
// each of its paths, and readable failure output for UTF-16 texts.

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvane::testing {

// The texts here are ASCII; other units print as \uXXXX.
inline std::string Show(std::u16string_view text) {
    std::string shown;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7f) {
            shown += static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            shown += escaped;
        }
    }
    return shown;
}

struct Example {
    const char* name;
    std::u16string_view input;
    std::u16string_view expected;
    friend void PrintTo(const Example& example, std::ostream* out) { *out << example.name; }
};

inline constexpr Example kExamples[] = {
    {"Empty", u"", u""},
    {"Testing", u"Testing 123", u"73571n6 123"},
    {"GreatSuccess", u"Great Success", u"62347 5ucc355"},
    {"LowercaseLBecomesCapital", u"Hello World", u"H3LL0 W02Ld"},
    {"CapitalLStays", u"ALL CAPS", u"4LL C4P5"},
    {"Literal", u"literal", u"L17324L"},
    {"Literally", u"literally", u"L17324LLy"},
    {"EveryReplacedLetter", u"aAeEgGiIloOrRsStT", u"44336611L00225577"},
    {"UntouchedLetters", u"bcdfhjkmnpquvwxyz BCDFHJKLMNPQUVWXYZ", u"bcdfhjkmnpquvwxyz BCDFHJKLMNPQUVWXYZ"},
    {"DigitsAndPunctuation", u"0123456789 !?.,;:'\"()-_\t", u"0123456789 !?.,;:'\"()-_\t"},
    // Neighbours of the letters that a careless fold or nibble split would hit.
    {"NextToTheLetters", u"@[\\]^_`{|}~\x7f", u"@[\\]^_`{|}~\x7f"},
    {"AccentedAndFullWidthStay", u"\u00e0\u00c9\u00ee \uff41\uff45 caf\u00e9", u"\u00e0\u00c9\u00ee \uff41\uff45 c4f\u00e9"},
    // Units whose low byte is a letter must not be taken for it.
    {"LetterInTheLowByte", u"\u0161\u0441\u2165\u8061\uff74", u"\u0161\u0441\u2165\u8061\uff74"},
    {"SurrogatePairIntact", u"a\U0001F600s", u"4\U0001F6005"},
    {"LoneSurrogatesAndNul", std::u16string_view(u"\xd83d" u"t\0" u"\xdc00", 4),
     std::u16string_view(u"\xd83d" u"7\0" u"\xdc00", 4)},
};

}  // namespace quorvane::testing
