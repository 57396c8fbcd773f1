#pragma once

// The scenarios that every shell's window tests play through, kept in one
// list so that the programs cannot drift apart.

#include <string_view>

namespace quorvane::testing {

// How a button is pressed: by mouse, by Alt and its access key, or by Space
// once Tab has brought the focus to it.
enum class Press { Mouse, AccessKey, SpaceOnFocus };

// Type, press Convert: the result appears selected, the input freezes.
struct ConvertScenario {
    const char* name;
    std::u16string_view typed;
    std::u16string_view expected;
    Press press;
};

inline constexpr ConvertScenario kConvertScenarios[] = {
    {"TestingByMouse", u"Testing 123", u"73571n6 123", Press::Mouse},
    {"GreatSuccessByAltC", u"Great Success", u"62347 5ucc355", Press::AccessKey},
    {"HelloWorldBySpace", u"Hello World", u"H3LL0 W02Ld", Press::SpaceOnFocus},
    {"EmptyInputStillConverts", u"", u"", Press::AccessKey},
    {"AccentsPassThrough", u"Cr\u00e8me br\u00fbl\u00e9e", u"C2\u00e8m3 b2\u00fbL\u00e93", Press::Mouse},
};

// Type "Draft text", maybe convert, press Clear: both fields empty, ready.
struct ClearScenario {
    const char* name;
    bool convertFirst;
    Press press;
};

inline constexpr ClearScenario kClearScenarios[] = {
    {"InReadyByMouse", false, Press::Mouse},
    {"InReadyByAltL", false, Press::AccessKey},
    {"InConvertedByMouse", true, Press::Mouse},
    {"InConvertedByAltL", true, Press::AccessKey},
};

// Type "Testing 123", maybe convert, maybe clear, press Copy twice: the
// clipboard holds exactly the expected text each time.
struct CopyScenario {
    const char* name;
    bool convert;
    bool clearAfter;
    Press press;
    std::u16string_view expected;
};

inline constexpr CopyScenario kCopyScenarios[] = {
    {"AfterConvertByAltO", true, false, Press::AccessKey, u"73571n6 123"},
    {"AfterConvertByMouse", true, false, Press::Mouse, u"73571n6 123"},
    {"BeforeAnyConversion", false, false, Press::AccessKey, u""},
    {"AfterClear", true, true, Press::Mouse, u""},
};

// Type "Testing 123", maybe convert, press Quit and answer the question.
struct QuitScenario {
    const char* name;
    bool convertFirst;
    Press press;
};

inline constexpr QuitScenario kQuitScenarios[] = {
    {"ReadyByAltQ", false, Press::AccessKey},
    {"ConvertedByAltQ", true, Press::AccessKey},
    {"ConvertedByMouse", true, Press::Mouse},
};

}  // namespace quorvane::testing
