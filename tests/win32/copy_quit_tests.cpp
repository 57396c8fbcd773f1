// Copy and Quit in the real window: the system clipboard read back after
// each Copy, a second process holding it, and the quit question answered by
// real keystrokes.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>

#include "tests/win32/driver.hpp"
#include "tests/win32/form_fixture.hpp"
#include "ui/controls.hpp"

namespace quorvane::testing {
namespace {

// Missing text comes out as a phrase without quotes, so a failed comparison can tell it from an
// empty text, which comes out as a pair of quotes.
std::string Shown(const std::optional<std::u16string>& text) {
    if (!text) return "(no text on the clipboard)";
    std::string shown = "\"";
    shown += Utf8(*text);
    shown += '"';
    return shown;
}

// What Copy and a refused Quit must leave as it was.
struct WindowState {
    std::u16string input, result;
    bool inputEnabled, convertEnabled;
    Selection resultSelection;
    std::string focus;
    // The defaulted comparison takes in every field, so one added to the struct is checked by all
    // the tests that compare states.
    bool operator==(const WindowState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const WindowState& s) {
        return out << "{input \"" << Utf8(s.input) << "\" " << (s.inputEnabled ? "enabled" : "disabled")
                   << ", Convert " << (s.convertEnabled ? "enabled" : "disabled") << ", result \""
                   << Utf8(s.result) << "\" selected " << s.resultSelection.start << ".."
                   << s.resultSelection.end << ", focus " << s.focus << "}";
    }
};

class CopyQuitTest : public FrmVorbixTest {
protected:
    // The braces fill WindowState in the order its fields are declared. The two texts and the two
    // flags have the same types, so swapping a pair would still compile.
    WindowState State() const {
        return {TextOf(H(ControlId::txtType)), TextOf(H(ControlId::txtVorbix)),
                Enabled(ControlId::txtType), Enabled(ControlId::cmdConvert),
                SelectionOf(H(ControlId::txtVorbix)), Focus()};
    }

    // Presses Copy and waits until the clipboard has changed.
    void PressCopy(Press press) {
        // Windows raises this number whenever the clipboard's contents change, so even copying the
        // same text again is noticed. It has to be read before the press, or a quick Copy could be
        // missed.
        const DWORD before = GetClipboardSequenceNumber();
        if (press == Press::Mouse) {
            Click(H(ControlId::cmdCopy));
        } else {
            PressKeys({VK_MENU, 'O'});
        }
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(Wait([&] { return GetClipboardSequenceNumber() != before; }))
            << "the clipboard never changed";
    }
};

// ---- Copy -----------------------------------------------------------------

class Copy : public CopyQuitTest, public ::testing::WithParamInterface<CopyScenario> {};

TEST_P(Copy, PutsExactlyTheResultOnTheClipboardAndChangesNothing) {
    const CopyScenario& c = GetParam();
    Type(u"Testing 123");
    if (c.convert) ConvertWithAltC();
    if (c.clearAfter) {
        PressKeys({VK_MENU, 'L'});
        // The input field being enabled again is the sign that Clear has been carried out, so the
        // state recorded below is the settled one.
        ASSERT_TRUE(Wait([&] { return Enabled(ControlId::txtType); }));
    }
    // Both the old text and the private format must be gone after Copy. A Copy that did nothing,
    // or added its text without emptying the clipboard first, would leave one of them to be found.
    ASSERT_TRUE(PutOnClipboard(form.Handle(), u"stale text", true));
    WindowState before = State();
    before.focus = "cmdCopy";  // pressed, by click or access key, a button takes the focus

    // The second press starts with the focus already on the button and the result already on the
    // clipboard, and must give the same outcome as the first.
    for (int press = 1; press <= 2; ++press) {
        PressCopy(c.press);
        EXPECT_EQ(Shown(ClipboardText()), Shown(std::u16string(c.expected))) << "after Copy " << press;
        EXPECT_FALSE(ClipboardHasPrivateFormat()) << "other formats must go, after Copy " << press;
        EXPECT_EQ(State(), before) << "after Copy " << press;
    }
}

// GoogleTest builds the test names from these, so each scenario's name must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, Copy, ::testing::ValuesIn(kCopyScenarios),
                         [](const ::testing::TestParamInfo<CopyScenario>& info) { return info.param.name; });

TEST_F(CopyQuitTest, CopiesAResultFarBeyondTheTypingLimitWhole) {
    // The phrase is 14 units long and the loop stops at the first length of at least 100000, so
    // the text is 7143 phrases, or 100002 units.
    std::u16string text;
    while (text.size() < 100000) text += u"Great Success ";
    Paste(text);
    ConvertWithAltC();
    PressCopy(Press::AccessKey);
    const std::optional<std::u16string> copied = ClipboardText();
    ASSERT_TRUE(copied.has_value());
    // Comparing with the input's length relies on the conversion keeping the number of units, as
    // it does for these letters. A cut-off text shows up here as a plain number.
    EXPECT_EQ(copied->size(), text.size());
    // The texts are compared inside EXPECT_TRUE so that a failure does not print two texts of
    // 100002 units.
    EXPECT_TRUE(*copied == TextOf(H(ControlId::txtVorbix))) << "the copied text differs from the result";
}

// Another process that opens the clipboard and keeps it open, answering its
// messages meanwhile, until it lets go after holdMs.
class ClipboardHolder {
public:
    // Starts clipholder.exe from the directory of the test program. A failed start leaves process_
    // zeroed, which Holding reports as false.
    ClipboardHolder(const wchar_t* text, DWORD holdMs) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring exe = self;
        // The +1 keeps the separator in the directory part. With no separator at all, npos + 1
        // wraps to 0 and the bare file name remains.
        exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"clipholder.exe";
        const wchar_t* eventName = L"Quorvane.Test.ClipboardHeld";
        // The event must exist before the process starts, because the holder only opens it by
        // name. It is a manual-reset event, so it stays set however often it is waited on.
        ready_ = CreateEventW(nullptr, TRUE, FALSE, eventName);
        // The text is quoted so that it may hold spaces and still arrive as one argument.
        // CreateProcessW may write to its command line, hence a modifiable string and not a
        // literal.
        std::wstring command = L"\"" + exe + L"\" \"" + text + L"\" " + std::to_wstring(holdMs) + L" " + eventName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process_)) {
            CloseHandle(process_.hThread);
        }
    }
    // Waits for the holder to end, for up to ten seconds, so that it does not still hold the
    // clipboard when the next test starts.
    ~ClipboardHolder() {
        if (process_.hProcess) {
            WaitForSingleObject(process_.hProcess, 10000);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(ready_);
    }
    // Returns false at once if the process did not start. A holder that fails to open the
    // clipboard exits without setting the event, which shows as false after ten seconds.
    bool Holding() { return process_.hProcess && WaitForSingleObject(ready_, 10000) == WAIT_OBJECT_0; }
    // A wait of zero milliseconds only polls: the process handle is signalled once the process has
    // ended, so a timeout means it is still running.
    bool StillRunning() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    void WaitUntilDone() const { WaitForSingleObject(process_.hProcess, 10000); }

private:
    HANDLE ready_ = nullptr;
    PROCESS_INFORMATION process_{};
};

// The holder keeps the clipboard for 300 ms, so a Copy that tried only once at the key press would
// fail. While it is held, ClipboardText cannot open it and returns nothing, and the wait simply
// asks again.
TEST_F(CopyQuitTest, CopyWaitsOutABriefHolderOfTheClipboard) {
    Type(u"Testing 123");
    ConvertWithAltC();
    ClipboardHolder holder(L"held", 300);
    ASSERT_TRUE(holder.Holding()) << "clipholder.exe did not take the clipboard";
    PressKeys({VK_MENU, 'O'});
    EXPECT_TRUE(Wait([&] { return ClipboardText() == u"73571n6 123"; }))
        << "clipboard holds " << Shown(ClipboardText());
}

TEST_F(CopyQuitTest, CopyGivesUpOnAClipboardHeldLongAndLeavesItAlone) {
    Type(u"Testing 123");
    ConvertWithAltC();
    const WindowState before = State();
    ClipboardHolder holder(L"held", 5000);
    ASSERT_TRUE(holder.Holding()) << "clipholder.exe did not take the clipboard";
    PressKeys({VK_MENU, 'O'});
    // The Tab is queued behind Alt+O, so it takes effect only after the window has finished with
    // Copy. The focus reaching cmdClear therefore shows that Copy has given up. The wait of 4000
    // ms is kept shorter than the 5000 ms hold.
    PressKeys({VK_TAB});
    // The window answers the Tab while the other program still holds on.
    EXPECT_TRUE(Wait([&] { return GetFocus() == H(ControlId::cmdClear); }, 4000)) << "focus " << Focus();
    EXPECT_TRUE(holder.StillRunning()) << "the holder let go before the window answered again";
    holder.WaitUntilDone();
    Wait([] { return false; }, 300);  // any late write would land now
    EXPECT_EQ(Shown(ClipboardText()), "\"held\"");
    WindowState after = State();
    after.focus = before.focus;  // moved by the Tab above
    EXPECT_EQ(after, before);
}

// ---- Quit -----------------------------------------------------------------

// What the quit question looked like, seen from another thread while it was up.
struct Question {
    bool found = false;
    std::string message;
    bool hasYes = false, hasNo = false, hasOthers = false;
    bool yesIsDefault = false;
    bool ownedByTheWindow = false, windowDisabled = false;
    bool questionIcon = false;
    bool closedByKey = false;
    // Only this field is read while the other thread still runs, so only it is atomic. The plain
    // fields are to be read after join, which makes their values visible.
    std::atomic<bool> done{false};
};

// Answers the quit question with a real key press: Enter takes the default
// (Yes), N says No. The window's thread must keep pumping meanwhile.
std::thread AnswerQuestion(HWND form, WORD key, Question& seen) {
    // The thread writes through the reference, so seen must outlive it: callers declare the
    // Question first and join before reading it.
    return std::thread([form, key, &seen] {
        HWND box = nullptr;
        // Looks for a visible dialog up to 250 times, 20 ms apart, which is about five seconds.
        for (int i = 0; i < 250 && !box; ++i) {
            HWND candidate = FindWindowW(L"#32770", L"Sure?");
            if (candidate && IsWindowVisible(candidate)) box = candidate;
            else Sleep(20);
        }
        if (!box) {
            // Set on this path too; otherwise the test would sit out its whole wait for an answer
            // that cannot come.
            seen.done = true;
            return;
        }
        Sleep(100);  // let it settle into its modal loop
        seen.found = true;
        wchar_t text[128] = L"";
        GetDlgItemTextW(box, 0xFFFF, text, 128);
        seen.message = Utf8(reinterpret_cast<const char16_t*>(text));
        seen.hasYes = GetDlgItem(box, IDYES) != nullptr;
        seen.hasNo = GetDlgItem(box, IDNO) != nullptr;
        for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE}) seen.hasOthers |= GetDlgItem(box, id) != nullptr;
        // Button types are values in the low style bits, not separate flags, so they are masked
        // out before comparing. Without a Yes button the style reads as 0, which is not
        // BS_DEFPUSHBUTTON.
        seen.yesIsDefault = (GetWindowLongW(GetDlgItem(box, IDYES), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        seen.ownedByTheWindow = GetWindow(box, GW_OWNER) == form;
        seen.windowDisabled = !IsWindowEnabled(form);
        // LoadIconW returns a shared handle for a system icon, so it can be compared with the
        // handle the box's static control shows.
        const HICON question = LoadIconW(nullptr, MAKEINTRESOURCEW(32514));  // IDI_QUESTION
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == question) {
                seen.questionIcon = true;
            }
        }
        INPUT keys[2]{};
        for (INPUT& input : keys) {
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
        }
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        // The input goes to whichever window has the keyboard, so closedByKey also shows that the
        // box had taken it.
        SendInput(2, keys, sizeof(INPUT));
        for (int i = 0; i < 150 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(20);
        seen.closedByKey = !IsWindow(box) || !IsWindowVisible(box);
        if (!seen.closedByKey) PostMessageW(box, WM_COMMAND, IDNO, 0);  // never leave the test hanging
        seen.done = true;
    });
}

// Call this after joining the answering thread. Without a box the other fields hold only their
// defaults, so the first check ends the function.
void ExpectTheQuestion(const Question& seen) {
    ASSERT_TRUE(seen.found) << "no message box titled \"Sure?\" appeared";
    EXPECT_EQ(seen.message, "Are you sure you want to quit?");
    EXPECT_TRUE(seen.hasYes && seen.hasNo && !seen.hasOthers)
        << "buttons: yes " << seen.hasYes << ", no " << seen.hasNo << ", others " << seen.hasOthers;
    EXPECT_TRUE(seen.yesIsDefault) << "Yes is the default button";
    EXPECT_TRUE(seen.questionIcon) << "question-mark icon";
    EXPECT_TRUE(seen.ownedByTheWindow) << "owned by the main window";
    EXPECT_TRUE(seen.windowDisabled) << "modal: the main window is disabled meanwhile";
    EXPECT_TRUE(seen.closedByKey) << "the key press did not answer it";
}

class Quit : public CopyQuitTest, public ::testing::WithParamInterface<QuitScenario> {
protected:
    void PressQuit(Press press) {
        if (press == Press::Mouse) {
            Click(H(ControlId::cmdQuit));
        } else {
            PressKeys({VK_MENU, 'Q'});
        }
    }
};

TEST_P(Quit, AnsweredNoChangesNothing) {
    const QuitScenario& c = GetParam();
    Type(u"Testing 123");
    if (c.convertFirst) ConvertWithAltC();
    ASSERT_TRUE(PutOnClipboard(form.Handle(), u"kept"));
    // The number, unlike the text, would also reveal a rewrite with the same contents.
    const DWORD clipboardBefore = GetClipboardSequenceNumber();
    WindowState before = State();
    before.focus = "cmdQuit";  // pressed, by click or access key, a button takes the focus

    Question seen;
    // The thread has to be running before the window handles the press: the box's modal loop then
    // occupies this thread, inside Wait, until someone else answers it.
    std::thread answer = AnswerQuestion(form.Handle(), 'N', seen);
    PressQuit(c.press);
    // The answering thread's pauses add up to at most about 8.1 s (5 s looking, 0.1 s settling, 3
    // s for the box to close), well inside these 15 s.
    Wait([&] { return seen.done.load(); }, 15000);
    answer.join();
    ExpectTheQuestion(seen);
    EXPECT_TRUE(Wait([&] { return State() == before; }, 2000)) << "after No: " << State() << ", before: " << before;
    EXPECT_TRUE(IsWindow(form.Handle()));
    EXPECT_EQ(LastQuitCode(), -1) << "no quit message";
    EXPECT_EQ(GetClipboardSequenceNumber(), clipboardBefore) << "the clipboard was touched";
}

TEST_P(Quit, AnsweredYesEndsTheProgram) {
    const QuitScenario& c = GetParam();
    Type(u"Testing 123");
    if (c.convertFirst) ConvertWithAltC();
    // Kept in a local so that IsWindow can still be asked about this window after it is destroyed.
    HWND window = form.Handle();
    Question seen;
    std::thread answer = AnswerQuestion(window, VK_RETURN, seen);
    PressQuit(c.press);
    Wait([&] { return seen.done.load(); }, 15000);
    answer.join();
    ExpectTheQuestion(seen);
    // Both signs are needed: the window is gone, and a quit message with code 0 has been pumped. A
    // code of -1 would mean that none was seen.
    EXPECT_TRUE(Wait([&] { return !IsWindow(window) && LastQuitCode() == 0; }))
        << "window alive " << IsWindow(window) << ", quit code " << LastQuitCode();
}

INSTANTIATE_TEST_SUITE_P(Presses, Quit, ::testing::ValuesIn(kQuitScenarios),
                         [](const ::testing::TestParamInfo<QuitScenario>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::testing
