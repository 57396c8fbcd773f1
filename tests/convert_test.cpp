/*
 * Checks Convert as callers use it: on the worked examples shared with the path tests, on each
 * 16-bit unit alone, and on long texts. The expected letters are spelled out here, not read from
 * kSubstitutes, so a wrong table entry fails too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/convert.hpp"
#include "tests/convert_examples.hpp"

namespace {

using quorvane::Convert;

using quorvane::testing::Example;
using quorvane::testing::Show;

class ConvertExample : public ::testing::TestWithParam<Example> {};

TEST_P(ConvertExample, MatchesTheTable) {
    const Example& example = GetParam();
    EXPECT_EQ(Show(Convert(example.input)), Show(example.expected));
}

// gtest builds each test's name from example.name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Sentences, ConvertExample, ::testing::ValuesIn(quorvane::testing::kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) { return info.param.name; });

// Every one of the 65,536 code units, alone, against the substitution table.
TEST(Convert, EverySingleUnit) {
    // Paired by position: l at index 8 gives L. Capital L is absent, so it must stay.
    const std::u16string_view from = u"aAeEgGiIloOrRsStT";
    const std::u16string_view to = u"44336611L00225577";
    // Wider than a unit, as a char16_t would wrap from 0xFFFF to 0 and loop forever.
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
        // Searching from 1 skips the converted front; for length 32767 the first unit other than x
        // must be at 16383.
        EXPECT_EQ(result.find_first_not_of(u'x', 1), length / 2) << "length " << length;
    }
}

}  // namespace
