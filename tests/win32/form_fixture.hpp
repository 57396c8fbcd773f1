/*
 * Creates and shows a window before each test, waits until its input field has the focus, and
 * destroys it afterwards. Tests act through helpers that send real input and then pump messages
 * until the window shows the effect, so one step is finished before the next begins. Window and
 * test share a thread, so the window reacts only while Wait is running. Controls are addressed by
 * their ControlId, and kControls turns a window handle back into a name for failure messages.
 */
#pragma once

// A fresh main window for each test, created in this process, with helpers
// that drive it by real input and print what they saw.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/scenarios.hpp"
#include "tests/win32/driver.hpp"
#include "ui/controls.hpp"
#include "ui/win32/frm_vorbix.hpp"

namespace quorvane::testing {

using win32::FrmVorbix;

inline std::u16string Caption(ControlId id) { return Row(id).caption; }

// Test output names a scenario by its name.
template <typename Scenario>
    requires requires(const Scenario& scenario) { scenario.name; }
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

class FrmVorbixTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The quit code is shared by the whole process, so one left by an earlier test is cleared
        // first.
        ForgetQuit();
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
        form.Show(SW_SHOWNORMAL);
        // Keyboard input goes to the window with the focus, so no test may type before the input
        // field has it.
        ASSERT_TRUE(Wait([&] { return GetFocus() == H(ControlId::txtType); }))
            << "focus at start: " << NameOf(GetFocus());
    }

    void TearDown() override {
        // There may be no window left: creation can have failed, or the test itself can have quit
        // the program.
        if (form.Handle()) DestroyWindow(form.Handle());
        // The condition never holds, so this pumps for the full 50 ms. A quit message left in the
        // queue would otherwise be taken for the next test's.
        Wait([] { return false; }, 50);  // let the quit message arrive
    }

    bool Wait(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
        return WaitFor(form, done, timeoutMs);
    }

    HWND H(ControlId id) const { return form.Handle(id); }

    std::string NameOf(HWND window) const {
        if (!window) {
            // When this thread has no focus, the foreground window is named instead, as it
            // probably received the input.
            HWND active = GetForegroundWindow();
            wchar_t className[64] = L"";
            GetClassNameW(active, className, 64);
            return "(none; the foreground window is " + Utf8(TextOf(active)) + " of class " +
                   Utf8(reinterpret_cast<const char16_t*>(className)) + ")";
        }
        if (window == form.Handle()) return "frmVorbix";
        for (const ControlRow& row : kControls) {
            if (H(row.id) == window) return row.name;
        }
        return "(another window)";
    }

    std::string Focus() const { return NameOf(GetFocus()); }
    std::string Text(ControlId id) const { return Utf8(TextOf(H(id))); }
    bool Enabled(ControlId id) const { return IsWindowEnabled(H(id)) != FALSE; }

    // Types into the input field and waits until it shows the text.
    void Type(std::u16string_view text) {
        const std::u16string before = TextOf(H(ControlId::txtType));
        TypeText(text);
        // Waits for the earlier text followed by the new one, so typing adds to what is there and
        // the caret is expected at its end.
        ASSERT_TRUE(Wait([&] { return TextOf(H(ControlId::txtType)) == before + std::u16string(text); }))
            << "input shows \"" << Text(ControlId::txtType) << "\"";
    }

    // Pastes text into the input field, as a user brings in a long text.
    void Paste(std::u16string_view text) {
        const std::size_t before = TextOf(H(ControlId::txtType)).size();
        // This replaces whatever the clipboard held, so a test that needs certain contents there
        // must set them after pasting.
        ASSERT_TRUE(PutOnClipboard(form.Handle(), text));
        PressKeys({VK_CONTROL, 'V'});
        // Only the lengths are compared, which is enough to tell that a long text has arrived
        // whole.
        ASSERT_TRUE(Wait([&] { return TextOf(H(ControlId::txtType)).size() == before + text.size(); }))
            << "input holds " << TextOf(H(ControlId::txtType)).size() << " units";
    }

    void ConvertWithAltC() {
        PressKeys({VK_MENU, 'C'});
        // The focus reaching cmdCopy is taken as the sign that the conversion is done, so the
        // focus must be elsewhere beforehand.
        ASSERT_TRUE(Wait([&] { return GetFocus() == H(ControlId::cmdCopy); })) << "focus " << Focus();
    }

    void ExpectReady(const std::string& input, const std::string& result) {
        EXPECT_TRUE(Enabled(ControlId::txtType));
        EXPECT_TRUE(Enabled(ControlId::cmdConvert));
        EXPECT_EQ(Text(ControlId::txtType), input);
        EXPECT_EQ(Text(ControlId::txtVorbix), result);
    }

    void ExpectConverted(const std::string& input, const std::string& result) {
        EXPECT_FALSE(Enabled(ControlId::txtType));
        EXPECT_FALSE(Enabled(ControlId::cmdConvert));
        EXPECT_EQ(Text(ControlId::txtType), input);
        EXPECT_EQ(Text(ControlId::txtVorbix), result);
    }

    void ExpectButtonsEnabled() {
        // Despite the method's name, the result field txtVorbix is checked along with the three
        // buttons.
        for (ControlId id : {ControlId::cmdCopy, ControlId::cmdClear, ControlId::cmdQuit,
                             ControlId::txtVorbix}) {
            EXPECT_TRUE(Enabled(id)) << Row(id).name;
        }
    }

    // Tab (or Shift+Tab) once and wait for the focus to move.
    std::string TabFrom(bool backwards) {
        HWND before = GetFocus();
        if (backwards) {
            PressKeys({VK_SHIFT, VK_TAB});
        } else {
            PressKeys({VK_TAB});
        }
        // The outcome is not checked: if the focus stays put, the old control's name is returned
        // after two seconds and the caller's comparison shows it.
        Wait([&] { return GetFocus() != before; }, 2000);
        return Focus();
    }

    FrmVorbix form;
};

}  // namespace quorvane::testing
