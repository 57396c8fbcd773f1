// The real main window, created in this process and driven with real input.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/win32/driver.hpp"
#include "tests/win32/form_fixture.hpp"
#include "ui/controls.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/frm_vorbix.hpp"

namespace quorvane::testing {
namespace {

// ---- Start-up -------------------------------------------------------------

TEST_F(FrmVorbixTest, StartsReadyAndCentredWithAFixedToolFrame) {
    EXPECT_EQ(Utf8(TextOf(form.Handle())), "Quorvane by Marbeck");
    for (const ControlRow& row : kControls) {
        EXPECT_EQ(TextOf(H(row.id)), Caption(row.id)) << row.name;
        EXPECT_TRUE(Enabled(row.id)) << row.name;
        EXPECT_TRUE(IsWindowVisible(H(row.id))) << row.name;
        const int id = GetDlgCtrlID(H(row.id));
        // Dialog-style keyboard handling turns Enter into IDOK and Esc into IDCANCEL, so a control
        // carrying either id could be pressed from anywhere in the window.
        EXPECT_TRUE(id != IDOK && id != IDCANCEL) << row.name << " has id " << id;
    }
    EXPECT_EQ(Focus(), "txtType");

    const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so it is compared with the whole mask; a
    // plain non-zero test would accept a window with just a border.
    EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU)) << std::hex << style;
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << std::hex << style;
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW) << std::hex << exStyle;
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW) << "kept on the taskbar and in Alt+Tab: " << std::hex << exStyle;

    EXPECT_TRUE(GetWindowLongPtrW(H(ControlId::txtVorbix), GWL_STYLE) & ES_READONLY);
    for (ControlId field : {ControlId::txtType, ControlId::txtVorbix}) {
        const auto limit = static_cast<unsigned long>(SendMessageW(H(field), EM_GETLIMITTEXT, 0, 0));
        EXPECT_GT(limit, 1000000ul) << Row(field).name;
    }

    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    // Left plus right is twice the centre, which avoids halving. With a work area of 0..1920, a
    // frame at 807..1112 sums to 1919 against 1920: half a pixel off, which the tolerance of 1
    // allows.
    EXPECT_NEAR(frame.left + frame.right, work.left + work.right, 1)
        << "frame " << frame.left << ".." << frame.right << " in " << work.left << ".." << work.right;
    EXPECT_NEAR(frame.top + frame.bottom, work.top + work.bottom, 1)
        << "frame " << frame.top << ".." << frame.bottom << " in " << work.top << ".." << work.bottom;

    EXPECT_NE(GetClassLongPtrW(form.Handle(), GCLP_HICON), 0) << "window icon";
}

TEST_F(FrmVorbixTest, RunsAtTheExpectedDpi) {
    const char* expected = std::getenv("QUORVANE_EXPECT_DPI");
    const UINT dpi = win32::DpiOf(form.Handle());
    EXPECT_EQ(dpi, expected ? static_cast<UINT>(std::atoi(expected)) : win32::kBaseDpi);
}

// Checks every control's place and font against the table, scaled to dpi.
void ExpectLayoutAt(const FrmVorbix& form, UINT dpi) {
    RECT client{};
    GetClientRect(form.Handle(), &client);
    // MulDiv rounds to the nearest pixel: 4575 twips are 305 pixels at 96 DPI, and 457.5, rounded
    // to 458, at 144. The client rectangle starts at 0,0, so right and bottom are its size.
    EXPECT_EQ(client.right, MulDiv(kForm.clientWidth, static_cast<int>(dpi), kTwipsPerInch)) << "dpi " << dpi;
    EXPECT_EQ(client.bottom, MulDiv(kForm.clientHeight, static_cast<int>(dpi), kTwipsPerInch)) << "dpi " << dpi;

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const auto scaled = [dpi](int twips) { return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch); };

    for (const ControlRow& row : kControls) {
        HWND control = form.Handle(row.id);
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, scaled(row.left)) << row.name << " at dpi " << dpi;
        EXPECT_EQ(rect.top, scaled(row.top)) << row.name << " at dpi " << dpi;
        EXPECT_EQ(rect.bottom - rect.top, scaled(row.height)) << row.name << " at dpi " << dpi;

        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        // The ASSERT leaves this function but not the calling test, so a loop in the caller goes
        // on.
        ASSERT_NE(font, nullptr) << row.name << " has the system font";
        LOGFONTW logFont{};
        GetObjectW(font, sizeof logFont, &logFont);
        EXPECT_EQ(Utf8(reinterpret_cast<const char16_t*>(logFont.lfFaceName)),
                  Utf8(reinterpret_cast<const char16_t*>(metrics.lfMessageFont.lfFaceName)))
            << row.name;
        // The message font's height is for the DPI that DpiOf(nullptr) reports, so it is rescaled
        // from there to dpi. LOGFONT heights are negative when they give the character height,
        // hence abs, and the 1 absorbs different rounding.
        EXPECT_NEAR(std::abs(logFont.lfHeight),
                    MulDiv(std::abs(metrics.lfMessageFont.lfHeight), static_cast<int>(dpi),
                           static_cast<int>(win32::DpiOf(nullptr))),
                    1)
            << row.name << " at dpi " << dpi;

        // Every caption fits: a label may grow to the right, nothing else.
        HDC dc = GetDC(control);
        HGDIOBJ previous = SelectObject(dc, font);
        const std::u16string caption = row.caption;
        SIZE extent{};
        // The "&" is measured along with the rest, so a button's caption comes out slightly wider
        // than it is drawn and the check below is on the strict side.
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(caption.c_str()),
                              static_cast<int>(caption.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
        const int width = rect.right - rect.left;
        if (row.kind == ControlKind::Label) {
            EXPECT_GE(width, scaled(row.width)) << row.name;
            EXPECT_GE(width, extent.cx) << row.name << " clips \"" << Utf8(caption) << "\"";
            EXPECT_LE(extent.cy, rect.bottom - rect.top) << row.name;
        } else {
            EXPECT_EQ(width, scaled(row.width)) << row.name << " at dpi " << dpi;
        }
        if (row.kind == ControlKind::Button) {
            EXPECT_LT(extent.cx, width) << row.name << " caption wider than the button";
        }
    }
}

TEST_F(FrmVorbixTest, ControlsSitAtTheirPlacesInTheMessageFont) {
    ExpectLayoutAt(form, win32::DpiOf(form.Handle()));
}

TEST_F(FrmVorbixTest, FollowsADpiChange) {
    const UINT startDpi = win32::DpiOf(form.Handle());
    // Ending at the starting DPI checks that sizes are worked out afresh on each change; scaling
    // already rounded pixels up and down could drift.
    for (const UINT dpi : {144u, 192u, startDpi}) {
        RECT frame{};
        GetWindowRect(form.Handle(), &frame);
        // Both words of wParam carry the DPI and lParam points to the suggested frame. That is the
        // current frame here, so the client size checked next has to follow the new DPI, not the
        // suggestion.
        SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
        SCOPED_TRACE("after WM_DPICHANGED to " + std::to_string(dpi));
        ExpectLayoutAt(form, dpi);
    }
}

// A label touches the field below it by a pixel and must not hide its border.
TEST_F(FrmVorbixTest, FieldBordersShowUnderTheirLabels) {
    Wait([] { return false; }, 300);  // painted as it comes up
    HDC dc = GetDC(nullptr);
    for (ControlId field : {ControlId::txtType, ControlId::txtVorbix}) {
        RECT rect{};
        GetWindowRect(H(field), &rect);
        // At 96 DPI the fields are 289 pixels wide from x 8. Their labels start at 8 too, so 20 to
        // the right is under them. Two thirds along is x 200: past lblType, which ends near 65,
        // and before cmdConvert at 216, which overlaps the input's top row as well.
        const COLORREF underLabel = GetPixel(dc, rect.left + 20, rect.top);
        // Two thirds along, the border is clear of every other control.
        const COLORREF clear = GetPixel(dc, rect.left + (rect.right - rect.left) * 2 / 3, rect.top);
        EXPECT_EQ(underLabel, clear) << Row(field).name << " top border under its label " << std::hex
                                     << underLabel << ", elsewhere " << clear;
    }
    ReleaseDC(nullptr, dc);
}

TEST_F(FrmVorbixTest, AccessKeysAreAlwaysUnderlined) {
    for (ControlId id : {ControlId::cmdConvert, ControlId::cmdCopy, ControlId::cmdClear, ControlId::cmdQuit}) {
        const auto state = SendMessageW(H(id), WM_QUERYUISTATE, 0, 0);
        // Windows can hide access-key underlines until the keyboard is used. A set bit means
        // hidden, so it has to be clear here, before any key is pressed.
        EXPECT_FALSE(state & UISF_HIDEACCEL) << Row(id).name << " ui state " << state;
    }
}

// ---- Conversion cycle -----------------------------------------------------

class ConvertCycle : public FrmVorbixTest, public ::testing::WithParamInterface<ConvertScenario> {};

TEST_P(ConvertCycle, ShowsTheResultSelectedAndFreezesTheInput) {
    const ConvertScenario& c = GetParam();
    Type(c.typed);
    switch (c.press) {
        case Press::Mouse:
            Click(H(ControlId::cmdConvert));
            break;
        case Press::AccessKey:
            PressKeys({VK_MENU, 'C'});
            break;
        case Press::SpaceOnFocus:
            ASSERT_EQ(TabFrom(false), "cmdConvert");
            PressKeys({VK_SPACE});
            break;
    }
    // Input is handled asynchronously, so the outcome is waited for. cmdConvert_Click moves the
    // focus as its last step; once cmdCopy has it, the result is in place.
    ASSERT_TRUE(Wait([&] { return !Enabled(ControlId::cmdConvert) && GetFocus() == H(ControlId::cmdCopy); }))
        << "focus " << Focus() << ", result \"" << Text(ControlId::txtVorbix) << "\"";
    ExpectConverted(Utf8(c.typed), Utf8(c.expected));
    ExpectButtonsEnabled();
    const auto length = static_cast<DWORD>(c.expected.size());
    EXPECT_EQ(SelectionOf(H(ControlId::txtVorbix)), (Selection{0, length}))
        << "selection " << SelectionOf(H(ControlId::txtVorbix)).start << ".."
        << SelectionOf(H(ControlId::txtVorbix)).end;
}

INSTANTIATE_TEST_SUITE_P(Presses, ConvertCycle, ::testing::ValuesIn(kConvertScenarios),
                         [](const ::testing::TestParamInfo<ConvertScenario>& info) { return info.param.name; });

class ClearCycle : public FrmVorbixTest, public ::testing::WithParamInterface<ClearScenario> {};

TEST_P(ClearCycle, EmptiesBothFieldsAndReturnsToTheInput) {
    const ClearScenario& c = GetParam();
    Type(u"Draft text");
    // Converting first leaves txtType and cmdConvert disabled, so Clear must also enable them
    // again.
    if (c.convertFirst) ConvertWithAltC();
    if (c.press == Press::Mouse) {
        Click(H(ControlId::cmdClear));
    } else {
        PressKeys({VK_MENU, 'L'});
    }
    ASSERT_TRUE(Wait([&] {
        return Enabled(ControlId::txtType) && TextOf(H(ControlId::txtType)).empty() &&
               GetFocus() == H(ControlId::txtType);
    })) << "focus " << Focus() << ", input \"" << Text(ControlId::txtType) << "\"";
    ExpectReady("", "");
    ExpectButtonsEnabled();
    EXPECT_EQ(SelectionOf(H(ControlId::txtType)), (Selection{0, 0}));
    EXPECT_EQ(SelectionOf(H(ControlId::txtVorbix)), (Selection{0, 0}));

    // The emptied input takes the next sentence.
    Type(u"again");
}

INSTANTIATE_TEST_SUITE_P(States, ClearCycle, ::testing::ValuesIn(kClearScenarios),
                         [](const ::testing::TestParamInfo<ClearScenario>& info) { return info.param.name; });

TEST_F(FrmVorbixTest, InputSelectsAllOfItsTextWhenItGetsTheFocus) {
    Type(u"hello world");
    // txtType_GotFocus runs when the focus arrives, so the focus has to leave and come back first.
    // The 11 below is the length of "hello world".
    EXPECT_EQ(TabFrom(false), "cmdConvert");
    EXPECT_EQ(TabFrom(true), "txtType");
    EXPECT_EQ(SelectionOf(H(ControlId::txtType)), (Selection{0, 11}));
    // So typing replaces it.
    TypeText(u"x");
    EXPECT_TRUE(Wait([&] { return TextOf(H(ControlId::txtType)) == u"x"; }))
        << "input \"" << Text(ControlId::txtType) << "\"";
}

TEST_F(FrmVorbixTest, TabFollowsTheTabPositionsAndSkipsDisabledControls) {
    // The order seen from txtType, which has tab position 0 and so comes last, after the wrap.
    // Positions 5 and 7 belong to labels and are passed over.
    const std::vector<std::string> ready{"cmdConvert", "cmdCopy", "cmdClear", "cmdQuit", "txtVorbix", "txtType"};
    for (const std::string& expected : ready) EXPECT_EQ(TabFrom(false), expected);
    // The focus is on txtType, the first reverse element, so the walk back starts one further, at
    // txtVorbix. It ends on cmdConvert, and one more step back wraps to txtType.
    for (auto it = ready.rbegin() + 1; it != ready.rend(); ++it) EXPECT_EQ(TabFrom(true), *it);
    EXPECT_EQ(TabFrom(true), "txtType");

    ConvertWithAltC();
    // The conversion leaves the focus on cmdCopy and disables txtType and cmdConvert, so four
    // stops remain and txtVorbix wraps straight to cmdCopy.
    for (const char* expected : {"cmdClear", "cmdQuit", "txtVorbix", "cmdCopy"}) {
        EXPECT_EQ(TabFrom(false), expected);
    }
}

TEST_F(FrmVorbixTest, EnterInAFieldAndEscPressNothing) {
    Type(u"abc");
    PressKeys({VK_RETURN});
    PressKeys({VK_ESCAPE});
    Type(u"d");  // arrives after the keys above, so they have been handled
    ExpectReady("abcd", "");
    EXPECT_EQ(Focus(), "txtType");

    // Through every button to the result field: none of them stays default.
    for (int i = 0; i < 5; ++i) TabFrom(false);
    // Five steps from txtType pass the four buttons and end here. Had cmdQuit, the last one
    // passed, stayed the default button, the Enter below would bring up its question.
    ASSERT_EQ(Focus(), "txtVorbix");
    PressKeys({VK_RETURN});
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(TabFrom(false), "txtType");
    PressKeys({VK_RETURN});
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(TabFrom(false), "cmdConvert");
    ExpectReady("abcd", "");

    ConvertWithAltC();
    // Esc and Alt+C are tried on each of the four remaining stops. Reaching the expected next stop
    // shows that neither moved the focus. Enter is left out because it would press the focused
    // button.
    for (const char* next : {"cmdClear", "cmdQuit", "txtVorbix", "cmdCopy"}) {
        PressKeys({VK_ESCAPE});
        PressKeys({VK_MENU, 'C'});  // Convert is disabled: its access key does nothing
        EXPECT_EQ(TabFrom(false), next);
        ExpectConverted("abcd", "4bcd");
    }
    EXPECT_TRUE(IsWindow(form.Handle()));
}

// As everywhere on Windows, Enter presses the button that has the focus.
TEST_F(FrmVorbixTest, EnterPressesTheFocusedButton) {
    Type(u"abc");
    EXPECT_EQ(TabFrom(false), "cmdConvert");
    PressKeys({VK_RETURN});
    ASSERT_TRUE(Wait([&] { return GetFocus() == H(ControlId::cmdCopy); })) << "focus " << Focus();
    ExpectConverted("abc", "4bc");
    EXPECT_EQ(TabFrom(false), "cmdClear");
    PressKeys({VK_RETURN});
    ASSERT_TRUE(Wait([&] { return GetFocus() == H(ControlId::txtType); })) << "focus " << Focus();
    ExpectReady("", "");
}

TEST_F(FrmVorbixTest, TextsBeyondTheTypingLimitConvertInFull) {
    // 12500 copies of "literal " make 100000 units. Each converts to "L17324L ", also 8 units, so
    // the input's size can bound the loop for the expected text.
    std::u16string longText;
    while (longText.size() < 100000) longText += u"literal ";
    Paste(longText);
    ConvertWithAltC();
    std::u16string expected;
    while (expected.size() < longText.size()) expected += u"L17324L ";
    // Compared as a bool so that a failure reports the size rather than two texts of 100000 units.
    EXPECT_TRUE(TextOf(H(ControlId::txtVorbix)) == expected)
        << "result of " << TextOf(H(ControlId::txtVorbix)).size() << " units";
    // The end, 100000, does not fit in 16 bits, so the selection has to be carried at full width.
    EXPECT_EQ(SelectionOf(H(ControlId::txtVorbix)), (Selection{0, static_cast<DWORD>(expected.size())}));
}

// ---- Activation and closing -----------------------------------------------

TEST_F(FrmVorbixTest, FocusReturnsWhenTheWindowIsActivatedAgain) {
    // Moves on to cmdClear, away from txtType where the window starts, so that restoring the last
    // focus can be told from falling back to the first control.
    EXPECT_EQ(TabFrom(false), "cmdConvert");
    EXPECT_EQ(TabFrom(false), "cmdCopy");
    EXPECT_EQ(TabFrom(false), "cmdClear");

    HWND other = CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(Wait([&] { return GetForegroundWindow() == other; })) << "the other window never came up";

    SetForegroundWindow(form.Handle());
    EXPECT_TRUE(Wait([&] { return GetFocus() == H(ControlId::cmdClear); })) << "focus " << Focus();
    DestroyWindow(other);
}

TEST_F(FrmVorbixTest, TheCloseControlEndsTheProgram) {
    // Find the close control by asking the frame what each point is.
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    POINT close{-1, -1};
    for (int y = frame.top; y < frame.top + 30 && close.x < 0; ++y) {
        for (int x = frame.right - 1; x > frame.right - 60; --x) {
            // WM_NCHITTEST takes screen coordinates, as GetWindowRect gives them. The scan goes
            // down from the top and left from the right edge, so the first hit is at the button's
            // upper right; 3 left and 3 down puts the click inside it.
            if (SendMessageW(form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                close = {x - 3, y + 3};
                break;
            }
        }
    }
    ASSERT_GE(close.x, 0) << "no close control in the title bar";
    HWND window = form.Handle();
    ClickAt(close);
    // No question is answered here: unlike cmdQuit, the close control has to end the program
    // directly.
    EXPECT_TRUE(Wait([&] { return !IsWindow(window) && LastQuitCode() == 0; }))
        << "window alive " << IsWindow(window) << ", quit code " << LastQuitCode();
}

}  // namespace
}  // namespace quorvane::testing
