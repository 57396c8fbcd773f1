// The page's texts in and out of the module's memory (ui/web/units.js):
// every unit must pass as it is, those a text decoder would drop or
// replace included, on texts short and long.

#include <gtest/gtest.h>

#include <string>

#include "tests/convert_examples.hpp"

extern "C" {
// page_units_test.js: 1 when units.js reads the same string as one made unit
// by unit; and units.js writing such a string.
int quorvane_test_read(const char16_t* text, std::size_t length);
void quorvane_test_write(const char16_t* text, std::size_t length, char16_t* to);
}

namespace {

using quorvane::testing::Show;

std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

// A long text around the unit under test, past the slices the slow way takes.
std::u16string Long(char16_t unit, std::size_t at) {
    std::u16string text(20000, u'e');
    text[at] = unit;
    return text;
}

struct Case {
    const char* name;
    std::u16string text;
};

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

const Case kCases[] = {
    {"Empty", u""},
    {"Plain", u"Great Success"},
    {"NulsInsideAndLast", Units({u'a', 0, u'b', 0})},
    {"ByteOrderMarkFirst", Units({0xFEFF, u'a'})},
    {"Pair", Units({0xD83D, 0xDE00, u'!'})},
    {"PairReversed", Units({0xDE00, 0xD83D})},
    {"LoneHighLast", Units({u'a', 0xD800})},
    {"LoneLowFirst", Units({0xDFFF, u'a'})},
    {"ReplacementAndNoncharacters", Units({0xFFFD, 0xFFFF, 0xFFFE})},
    {"LongLoneAtTheSlicesSeam", Long(0xD800, 8192)},
    {"LongLoneLast", Long(0xDC00, 19999)},
    {"LongNulFirst", Long(0, 0)},
};

class PageUnits : public ::testing::TestWithParam<Case> {};

TEST_P(PageUnits, ReadGivesTheSameUnits) {
    const std::u16string& text = GetParam().text;
    EXPECT_TRUE(quorvane_test_read(text.data(), text.size()));
}

TEST_P(PageUnits, WriteGivesTheSameUnits) {
    const std::u16string& text = GetParam().text;
    std::u16string written(text.size() + 1, char16_t{0xBEEF});
    quorvane_test_write(text.data(), text.size(), written.data());
    EXPECT_EQ(written.substr(0, text.size()), text) << Show(written.substr(0, 40));
    EXPECT_EQ(written.back(), char16_t{0xBEEF}) << "written past the text's end";
}

INSTANTIATE_TEST_SUITE_P(Texts, PageUnits, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
