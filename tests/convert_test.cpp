#include <gtest/gtest.h>

#include <string>

#include "core/convert.hpp"

namespace {

using quorvane::Convert;

// Readable failure output: the texts here are ASCII, others print as \uXXXX.
std::string Show(std::u16string_view text) {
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

class ConvertExample : public testing::TestWithParam<Example> {};

TEST_P(ConvertExample, MatchesTheTable) {
    const Example& example = GetParam();
    EXPECT_EQ(Show(Convert(example.input)), Show(example.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, ConvertExample,
    testing::Values(
        Example{"Empty", u"", u""},
        Example{"Testing", u"Testing 123", u"73571n6 123"},
        Example{"GreatSuccess", u"Great Success", u"62347 5ucc355"},
        Example{"LowercaseLBecomesCapital", u"Hello World", u"H3LL0 W02Ld"},
        Example{"CapitalLStays", u"ALL CAPS", u"4LL C4P5"},
        Example{"Literal", u"literal", u"L17324L"},
        Example{"EveryReplacedLetter", u"aAeEgGiIloOrRsStT", u"44336611L00225577"},
        Example{"UntouchedLetters", u"bcdfhjkmnpquvwxyz BCDFHJKLMNPQUVWXYZ",
                u"bcdfhjkmnpquvwxyz BCDFHJKLMNPQUVWXYZ"},
        Example{"DigitsAndPunctuation", u"0123456789 !?.,;:'\"()-_\t", u"0123456789 !?.,;:'\"()-_\t"},
        Example{"AccentedAndFullWidthStay", u"\u00e0\u00c9\u00ee \uff41\uff45 caf\u00e9",
                u"\u00e0\u00c9\u00ee \uff41\uff45 c4f\u00e9"},
        Example{"SurrogatePairIntact", u"a\U0001F600s", u"4\U0001F6005"},
        Example{"LoneSurrogatesAndNul", std::u16string_view(u"\xd83d" u"t\0" u"\xdc00", 4),
                std::u16string_view(u"\xd83d" u"7\0" u"\xdc00", 4)}),
    [](const testing::TestParamInfo<Example>& info) { return info.param.name; });

// Every one of the 65,536 code units, alone, against the substitution table.
TEST(Convert, EverySingleUnit) {
    const std::u16string_view from = u"aAeEgGiIloOrRsStT";
    const std::u16string_view to = u"44336611L00225577";
    for (char32_t value = 0; value <= 0xFFFF; ++value) {
        const auto unit = static_cast<char16_t>(value);
        const std::size_t row = from.find(unit);
        const char16_t expected = row == std::u16string_view::npos ? unit : to[row];
        const std::u16string result = Convert(std::u16string_view(&unit, 1));
        ASSERT_EQ(result.size(), 1u) << "unit " << static_cast<unsigned>(value);
        ASSERT_EQ(static_cast<unsigned>(result[0]), static_cast<unsigned>(expected)) << "unit " << static_cast<unsigned>(value);
    }
}

// Lengths at and past the edge of a 16-bit position counter convert in full.
TEST(Convert, LongTextsConvertInFull) {
    for (const std::size_t length : {32766u, 32767u, 32768u, 65536u, 65537u, 1000003u}) {
        std::u16string text(length, u'x');
        text.front() = u'a';
        text.back() = u't';
        text[length / 2] = u'l';
        const std::u16string result = Convert(text);
        ASSERT_EQ(result.size(), length);
        EXPECT_EQ(result.front(), u'4') << "length " << length;
        EXPECT_EQ(result[length / 2], u'L') << "length " << length;
        EXPECT_EQ(result.back(), u'7') << "length " << length;
        EXPECT_EQ(result.find_first_not_of(u'x', 1), length / 2) << "length " << length;
    }
}

}  // namespace
