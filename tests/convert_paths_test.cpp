// Each conversion path against the portable loop, on every unit, at every
// alignment and on lengths around the vector widths.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/convert_paths.hpp"
#include "tests/convert_examples.hpp"

namespace quorvane::paths {
void PrintTo(const Named& path, std::ostream* out) { *out << path.name; }
}  // namespace quorvane::paths

namespace {

using quorvane::paths::Named;
using quorvane::testing::Show;

constexpr char16_t kGuard = 0xBEEF;  // marks output the path must not touch
constexpr std::size_t kGuardUnits = 40;  // more than one AVX2 step

std::u16string Expected(std::u16string_view text) {
    std::u16string result(text.size(), u'\0');
    quorvane::paths::Portable(text.data(), text.size(), result.data());
    return result;
}

class ConvertPath : public ::testing::TestWithParam<Named> {
protected:
    void SetUp() override {
        if (!GetParam().supported()) GTEST_SKIP() << "this CPU cannot run the " << GetParam().name << " path";
    }

    // Converts text into the middle of a guarded buffer, `offset` units into
    // it, and fails if anything outside text's own place was written.
    std::u16string Run(std::u16string_view text, std::size_t offset = 0) const {
        std::u16string buffer(offset + text.size() + kGuardUnits, kGuard);
        GetParam().path(text.data(), text.size(), buffer.data() + offset);
        const std::size_t end = offset + text.size();
        EXPECT_EQ(buffer.substr(0, offset), std::u16string(offset, kGuard)) << "wrote before its output";
        EXPECT_EQ(buffer.substr(end), std::u16string(kGuardUnits, kGuard)) << "wrote past its output";
        return buffer.substr(offset, text.size());
    }
};

// All 65,536 units in order, started at each of 32 offsets so that every
// unit passes through every position of a 16- and a 32-unit step.
TEST_P(ConvertPath, EveryUnitInEveryLane) {
    std::u16string all(0x10000, u'\0');
    for (std::size_t unit = 0; unit < all.size(); ++unit) all[unit] = static_cast<char16_t>(unit);
    for (std::size_t offset = 0; offset < 32; ++offset) {
        const std::u16string_view text = std::u16string_view(all).substr(offset);
        ASSERT_EQ(Run(text, offset), Expected(text)) << "offset " << offset;
    }
}

// Units of every kind, to be cut at every offset and length near the widths.
std::u16string Mixed(std::size_t length, unsigned seed) {
    static constexpr char16_t kKinds[] = {
        u'a', u'A', u'e', u'E', u'g', u'G', u'i', u'I', u'l', u'L', u'o', u'O', u'r', u'R', u's', u'S', u't', u'T',
        u'b', u'z', u'@', u'`', u'{', u'\x7f', u'\0', u' ', u'9', u'\x80', u'\xe9', u'\xff', u'\u0141', u'\u0161',
        u'\u7f74', u'\u8061', u'\xd83d', u'\xdc00', u'\xff41', u'\xffff'};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kKinds) - 1);
    std::u16string text(length, u'\0');
    for (char16_t& unit : text) unit = kKinds[pick(random)];
    return text;
}

TEST_P(ConvertPath, EveryOffsetAndLengthNearTheWidths) {
    const std::u16string source = Mixed(128, 1);
    for (std::size_t offset = 0; offset < 32; ++offset) {
        for (std::size_t length = 0; length <= 70; ++length) {
            const std::u16string_view text = std::u16string_view(source).substr(offset, length);
            ASSERT_EQ(Show(Run(text, offset)), Show(Expected(text))) << "offset " << offset << ", length " << length;
        }
    }
}

TEST_P(ConvertPath, LongMixedText) {
    const std::u16string text = Mixed(1 << 20, 2);
    EXPECT_EQ(Run(text), Expected(text));
}

// The worked examples, repeated until they fill several vector steps.
TEST_P(ConvertPath, WorkedExamplesRepeated) {
    for (const quorvane::testing::Example& example : quorvane::testing::kExamples) {
        std::u16string input, expected;
        for (int copy = 0; copy < 8; ++copy) {
            input += example.input;
            expected += example.expected;
        }
        EXPECT_EQ(Show(Run(input)), Show(expected)) << example.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ConvertPath, ::testing::ValuesIn(quorvane::paths::All().begin(), quorvane::paths::All().end()),
                         [](const ::testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

}  // namespace
