// The real main window, created in this process on an X display and driven
// by key and mouse events that take a user's road through Qt (the window
// system interface, shortcuts, focus). What other programs see, the X
// clipboard and the accessibility tree, is read back as they read it.

#define QTEST_QPA_MOUSE_HANDLING  // mouse events through the window, as a user's
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <utility>

#include <sys/resource.h>

#include "tests/scenarios.hpp"
#include "ui/controls.hpp"
#include "ui/qt/frm_vorbix.hpp"
#include "ui/qt/shaping.hpp"
#include "ui/qt/text.hpp"
#include "ui/qt/translations.hpp"

namespace quorvane::testing {
namespace {

using qt::ToQString;

QString NameOf(const QWidget* widget) { return widget ? widget->objectName() : QStringLiteral("(none)"); }

// What Copy and a refused Quit must leave as it was.
struct WindowState {
    QString input, result;
    bool inputEnabled, convertEnabled;
    int resultSelectionStart, resultSelectionLength;
    QString focus;
    bool operator==(const WindowState&) const = default;
};

char* toString(const WindowState& s) {
    return QTest::toString(QStringLiteral("{input \"%1\" %2, Convert %3, result \"%4\" selected %5+%6, focus %7}")
                               .arg(s.input, s.inputEnabled ? "enabled" : "disabled",
                                    s.convertEnabled ? "enabled" : "disabled", s.result)
                               .arg(s.resultSelectionStart)
                               .arg(s.resultSelectionLength)
                               .arg(s.focus));
}

// The X clipboard's text as another program reads it, or a note saying why
// there is none: xclip fails when nobody owns the clipboard.
QString ClipboardSeenByXclip(const char* target = "UTF8_STRING") {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", target});
    // The clipboard may be this process's own: serve xclip's request while waiting.
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (xclip.state() != QProcess::NotRunning) loop.exec();
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        return QStringLiteral("(xclip timed out)");
    }
    if (xclip.exitCode() != 0) return QStringLiteral("(xclip failed)");
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Empties the clipboard and puts a text on it, with a private format beside it.
void PutOnClipboard(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("application/x-quorvane-test"), "private");
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// One row per scenario of a shared table, named as the table names it.
template <typename Scenario, std::size_t N>
void AddScenarios(const Scenario (&table)[N]) {
    QTest::addColumn<const Scenario*>("scenario");
    for (const Scenario& scenario : table) QTest::newRow(scenario.name) << &scenario;
}

// The quit question as it looked while it was up.
struct Question {
    bool found = false;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString yes, no;  // the buttons' captions, "&" and all
    bool yesIsDefault = false;
    bool ownedByTheWindow = false;
    bool modal = false;
    bool answered = false;
};

}  // namespace

class FrmVorbixTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsReadyCentredInAFixedFrame();
    void controlsSitAtTheirPlacesInTheDefaultFont();
    void screenReadersGetNamesAndStates_data();
    void screenReadersGetNamesAndStates();

    void convertCycle_data();
    void convertCycle();
    void clearCycle_data();
    void clearCycle();
    void inputSelectsAllOfItsTextWhenItGetsTheFocus_data();
    void inputSelectsAllOfItsTextWhenItGetsTheFocus();
    void aClickInTheFocusedInputPlacesTheCursor();
    void tabFollowsTheTableAndSkipsDisabledControls_data();
    void tabFollowsTheTableAndSkipsDisabledControls();
    void enterInAFieldAndEscPressNothing();
    void enterPressesTheFocusedButton();
    void textsBeyondQtsDefaultLimitConvertInFull();
    void aLongClickTakesNoFreshMemory();
    void fieldsDrawEachTextShapedUnlessLongAndPlain_data();
    void fieldsDrawEachTextShapedUnlessLongAndPlain();
    void focusReturnsWhenTheWindowIsActivatedAgain();

    void copy_data();
    void copy();
    void copiesALongResultWhole();
    void quitAnsweredNo_data();
    void quitAnsweredNo();
    void quitAnsweredYes_data();
    void quitAnsweredYes();
    void questionSpeaksTheLocalesLanguage_data();
    void questionSpeaksTheLocalesLanguage();

private:
    QWidget* W(ControlId id) const { return form->Control(id); }
    QLineEdit* Field(ControlId id) const { return static_cast<QLineEdit*>(W(id)); }
    QString Text(ControlId id) const { return W(id)->property("text").toString(); }
    bool Enabled(ControlId id) const { return W(id)->isEnabled(); }
    QString Focus() const { return NameOf(QApplication::focusWidget()); }
    WindowState State() const;

    // Keys go to whichever window has the keyboard, as a user's do.
    void AwaitKeyboard();
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Type(const QString& text);
    void Click(ControlId id, QPoint at = {});
    void PressButton(ControlId id, Press press);
    // Tab (or Shift+Tab) once; answers where the focus went.
    QString TabFrom(bool backwards);
    // Types into the input field, presses Convert and waits for the result.
    void Convert(const QString& typed);
    void TypeAndConvert(const QString& typed, bool convert) { convert ? Convert(typed) : Type(typed); }
    // Pastes a text into the input through the clipboard and converts it.
    void PasteAndConvert(const QString& text);
    // Rows for a check of the window as it starts, and as Clear leaves it
    // after a long pasted text, for which the input is made anew.
    static void AddStartAndAfterALongText();
    void ClearALongPastedTextIfAsked();
    // Answers the quit question with a key once it is up, noting what it saw.
    void AnswerQuestion(Qt::Key key, Question& seen);
    // Presses Quit and runs the application's event loop, which a Yes ends:
    // answers its exit code (99 when nothing ended it within 10 s).
    int QuitAndRun(Press press);

    std::unique_ptr<qt::FrmVorbix> form;
};

// ---- Fixture and drivers ----------------------------------------------------

void FrmVorbixTest::init() {
    form = std::make_unique<qt::FrmVorbix>();
    form->ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(Focus(), QStringLiteral("txtType"));
}

void FrmVorbixTest::cleanup() { form.reset(); }

WindowState FrmVorbixTest::State() const {
    const QLineEdit* result = Field(ControlId::txtVorbix);
    return {Text(ControlId::txtType),    Text(ControlId::txtVorbix), Enabled(ControlId::txtType),
            Enabled(ControlId::cmdConvert), result->selectionStart(), result->selectionLength(),
            Focus()};
}

// A window manager may move the keyboard once more after a window was
// activated and its field focused (seen under openbox on a loaded machine:
// a widget-less moment that took the first typed keys). A user's key goes
// where the focus is shown, so each key waits until a widget has it; the
// events already queued are taken in first, as the key's own delivery would.
void FrmVorbixTest::AwaitKeyboard() {
    QCoreApplication::processEvents();
    QTRY_VERIFY2(QGuiApplication::focusWindow() && QApplication::focusWidget(), "no widget has the keyboard");
}

void FrmVorbixTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    AwaitKeyboard();
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY2(window, "no window has the keyboard");
    if (key > 0x7F && key < Qt::Key_Escape) {
        // A letter past ASCII, whose text QTest cannot make: typed as a user's keyboard types it.
        QTest::sendKeyEvent(QTest::Click, window, key, QString(QChar(key).toLower()), modifiers);
    } else {
        QTest::keyClick(window, key, modifiers);
    }
}

void FrmVorbixTest::Type(const QString& text) {
    const QString before = Text(ControlId::txtType);
    for (const QChar c : text) {
        AwaitKeyboard();
        QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), Qt::Key(c.toUpper().unicode()),
                            QString(c), Qt::NoModifier);
    }
    QTRY_COMPARE(Text(ControlId::txtType), before + text);
}

void FrmVorbixTest::Click(ControlId id, QPoint at) { QTest::mouseClick(W(id), Qt::LeftButton, {}, at); }

void FrmVorbixTest::PressButton(ControlId id, Press press) {
    switch (press) {
        case Press::Mouse:
            Click(id);
            break;
        case Press::AccessKey: {
            const std::u16string_view caption = Row(id).caption;
            const QChar key = QChar(caption[caption.find(u'&') + 1]).toUpper();
            Key(Qt::Key(key.unicode()), Qt::AltModifier);
            break;
        }
        case Press::SpaceOnFocus:
            while (Focus() != QLatin1String(Row(id).name)) {
                const QString before = Focus();
                Key(Qt::Key_Tab);
                QVERIFY2(Focus() != before, "Tab did not move the focus");
            }
            Key(Qt::Key_Space);
            break;
    }
}

QString FrmVorbixTest::TabFrom(bool backwards) {
    Key(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return Focus();
}

void FrmVorbixTest::Convert(const QString& typed) {
    Type(typed);
    PressButton(ControlId::cmdConvert, Press::AccessKey);
    QTRY_COMPARE(Focus(), QStringLiteral("cmdCopy"));
}

void FrmVorbixTest::AnswerQuestion(Qt::Key key, Question& seen) {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, key, &seen] {
        // Runs inside the question's own event loop, once it has the keyboard.
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) return;
        poll->stop();
        poll->deleteLater();
        seen.found = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        for (auto [button, caption] : {std::pair{QMessageBox::Yes, &seen.yes}, std::pair{QMessageBox::No, &seen.no}}) {
            if (box->button(button)) *caption = box->button(button)->text();
        }
        seen.yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        seen.ownedByTheWindow = box->parentWidget() == form.get() &&
                                box->windowHandle()->transientParent() == form->windowHandle();
        seen.modal = box->isModal();
        Key(key);
        for (int i = 0; i < 150 && box && box->isVisible(); ++i) QTest::qWait(20);
        seen.answered = !box || !box->isVisible();
        if (!seen.answered) box->reject();  // never leave the test hanging
    });
    poll->start(20);
}

int FrmVorbixTest::QuitAndRun(Press press) {
    QTimer pressing;
    pressing.setSingleShot(true);
    connect(&pressing, &QTimer::timeout, this, [&] { PressButton(ControlId::cmdQuit, press); });
    pressing.start(0);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    giveUp.start(10000);
    return QCoreApplication::exec();
}

// The question as the program asks it; its buttons in Qt's words for the
// language of the translation installed, English without one.
void ExpectTheQuestion(const Question& seen, const QString& yes = QStringLiteral("&Yes"),
                       const QString& no = QStringLiteral("&No")) {
    QVERIFY2(seen.found, "no question came up");
    QCOMPARE(seen.text, QStringLiteral("Are you sure you want to quit?"));
    QCOMPARE(seen.title, QStringLiteral("Sure?"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.yes, yes);
    QCOMPARE(seen.no, no);
    QVERIFY2(seen.yesIsDefault, "Yes is the default button");
    QCOMPARE(seen.icon, QMessageBox::Question);
    QVERIFY2(seen.ownedByTheWindow, "owned by the main window");
    QVERIFY2(seen.modal, "modal");
    QVERIFY2(seen.answered, "the key press did not answer it");
}

// ---- Start-up and layout ----------------------------------------------------

void FrmVorbixTest::startsReadyCentredInAFixedFrame() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane by Marbeck"));
    for (const ControlRow& row : kControls) {
        QCOMPARE(Text(row.id), ToQString(row.kind == ControlKind::Button || row.kind == ControlKind::Label
                                             ? row.caption
                                             : u""));
        QVERIFY2(Enabled(row.id), row.name);
        QVERIFY2(W(row.id)->isVisible(), row.name);
    }
    QCOMPARE(Focus(), QStringLiteral("txtType"));
    QVERIFY(Field(ControlId::txtVorbix)->isReadOnly());
    QVERIFY(!Field(ControlId::txtType)->isReadOnly());
    for (ControlId field : {ControlId::txtType, ControlId::txtVorbix}) {
        QVERIFY2(Field(field)->maxLength() > 1000000, Row(field).name);
    }

    // Fixed size, a close control and nothing else.
    QCOMPARE(form->size(), QSize(305, 122));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->windowType(), Qt::Window);  // a tool window would leave the taskbar
    QVERIFY(!form->windowIcon().isNull());

    // Centred, frame and all, once a window manager has framed it.
    const QRect screen = form->screen()->availableGeometry();
    QTRY_VERIFY2((form->frameGeometry().center() - screen.center()).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(form->frameGeometry().width())
                                .arg(form->frameGeometry().height())));
}

void FrmVorbixTest::controlsSitAtTheirPlacesInTheDefaultFont() {
    const auto pixels = [](int twips) { return twips / 15; };
    for (const ControlRow& row : kControls) {
        const QRect place = W(row.id)->geometry();
        const QString where = QStringLiteral("%1 at %2,%3 %4x%5")
                                  .arg(row.name)
                                  .arg(place.x())
                                  .arg(place.y())
                                  .arg(place.width())
                                  .arg(place.height());
        QVERIFY2(place.topLeft() == QPoint(pixels(row.left), pixels(row.top)), qPrintable(where));
        QVERIFY2(place.height() == pixels(row.height), qPrintable(where));
        QCOMPARE(W(row.id)->font(), QApplication::font(W(row.id)));
        if (row.kind == ControlKind::Label) {
            // A label may grow to the right to show all of its caption.
            const int caption = W(row.id)->fontMetrics().horizontalAdvance(Text(row.id));
            QVERIFY2(place.width() >= pixels(row.width) && place.width() >= caption,
                     qPrintable(where + QStringLiteral(", caption %1 wide").arg(caption)));
        } else {
            QVERIFY2(place.width() == pixels(row.width), qPrintable(where));
        }
    }
}

void FrmVorbixTest::screenReadersGetNamesAndStates_data() { AddStartAndAfterALongText(); }

void FrmVorbixTest::screenReadersGetNamesAndStates() {
    ClearALongPastedTextIfAsked();
    // Listed in the table's order, each label right before its field.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QStringList listed, table;
    for (int i = 0; i < window->childCount(); ++i) listed << window->child(i)->object()->objectName();
    for (const ControlRow& row : kControls) table << QLatin1String(row.name);
    QCOMPARE(listed, table);

    struct Expected {
        ControlId id;
        QAccessible::Role role;
        const char* name;
    };
    const Expected expected[] = {
        {ControlId::txtType, QAccessible::EditableText, "Type Here:"},
        {ControlId::txtVorbix, QAccessible::EditableText, "Here's Your New Sentence:"},
        {ControlId::cmdConvert, QAccessible::Button, "Convert"},
        {ControlId::cmdCopy, QAccessible::Button, "Copy"},
        {ControlId::cmdClear, QAccessible::Button, "Clear"},
        {ControlId::cmdQuit, QAccessible::Button, "Quit"},
    };
    Convert(QStringLiteral("Testing 123"));
    for (const Expected& e : expected) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(W(e.id));
        QVERIFY2(reader, Row(e.id).name);
        QCOMPARE(reader->role(), e.role);
        QCOMPARE(reader->text(QAccessible::Name), QString::fromUtf8(e.name));
        QCOMPARE(reader->state().disabled, !Enabled(e.id));
    }
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(W(ControlId::txtVorbix));
    QVERIFY(result->state().readOnly);
    QVERIFY(!QAccessible::queryAccessibleInterface(W(ControlId::txtType))->state().readOnly);
    QCOMPARE(result->textInterface()->text(0, result->textInterface()->characterCount()),
             QStringLiteral("73571n6 123"));
    int start = -1, end = -1;
    result->textInterface()->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 11);
    QVERIFY(QAccessible::queryAccessibleInterface(W(ControlId::cmdCopy))->state().focused);
}

// ---- Conversion cycle -------------------------------------------------------

void FrmVorbixTest::convertCycle_data() {
    AddScenarios(kConvertScenarios);
}

void FrmVorbixTest::convertCycle() {
    QFETCH(const ConvertScenario*, scenario);
    Type(ToQString(scenario->typed));
    PressButton(ControlId::cmdConvert, scenario->press);
    QTRY_COMPARE(Focus(), QStringLiteral("cmdCopy"));
    QCOMPARE(Text(ControlId::txtVorbix), ToQString(scenario->expected));
    QCOMPARE(Text(ControlId::txtType), ToQString(scenario->typed));
    QVERIFY(!Enabled(ControlId::txtType));
    QVERIFY(!Enabled(ControlId::cmdConvert));
    for (ControlId id : {ControlId::cmdCopy, ControlId::cmdClear, ControlId::cmdQuit, ControlId::txtVorbix}) {
        QVERIFY2(Enabled(id), Row(id).name);
    }
    QCOMPARE(Field(ControlId::txtVorbix)->selectionStart(), scenario->expected.empty() ? -1 : 0);
    QCOMPARE(Field(ControlId::txtVorbix)->selectedText(), ToQString(scenario->expected));
}

void FrmVorbixTest::clearCycle_data() {
    AddScenarios(kClearScenarios);
}

void FrmVorbixTest::clearCycle() {
    QFETCH(const ClearScenario*, scenario);
    TypeAndConvert(QStringLiteral("Draft text"), scenario->convertFirst);
    PressButton(ControlId::cmdClear, scenario->press);
    // An access key clicks its button a moment later, as it shows it pressed.
    QTRY_COMPARE(Text(ControlId::txtType), QString());
    QCOMPARE(Focus(), QStringLiteral("txtType"));
    QCOMPARE(Text(ControlId::txtVorbix), QString());
    QVERIFY(Enabled(ControlId::txtType));
    QVERIFY(Enabled(ControlId::cmdConvert));
    QVERIFY(!Field(ControlId::txtVorbix)->hasSelectedText());
    Type(QStringLiteral("again"));  // the emptied input takes the next sentence
}

void FrmVorbixTest::inputSelectsAllOfItsTextWhenItGetsTheFocus_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Backtab") << "backtab";
    QTest::newRow("Tab round the window") << "tab";
    QTest::newRow("Click while elsewhere") << "click";
    QTest::newRow("Window active again") << "activate";
}

void FrmVorbixTest::inputSelectsAllOfItsTextWhenItGetsTheFocus() {
    QFETCH(QString, how);
    Type(QStringLiteral("hello world"));
    if (how == QLatin1String("backtab")) {
        QCOMPARE(TabFrom(false), QStringLiteral("cmdConvert"));
        QCOMPARE(TabFrom(true), QStringLiteral("txtType"));
    } else if (how == QLatin1String("tab")) {
        for (int tabs = 1; TabFrom(false) != QLatin1String("txtType"); ++tabs) QVERIFY(tabs < 10);
    } else if (how == QLatin1String("click")) {
        QCOMPARE(TabFrom(false), QStringLiteral("cmdConvert"));
        Click(ControlId::txtType, QPoint(20, 9));
        QTRY_COMPARE(Focus(), QStringLiteral("txtType"));
    } else {
        QWidget other;
        other.setWindowTitle(QStringLiteral("Another program"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        Field(ControlId::txtType)->setCursorPosition(3);  // as if the user had moved about
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    QTRY_COMPARE(Field(ControlId::txtType)->selectedText(), QStringLiteral("hello world"));
    // So typing replaces it.
    QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), Qt::Key_X, QStringLiteral("x"),
                        Qt::NoModifier);
    QTRY_COMPARE(Text(ControlId::txtType), QStringLiteral("x"));
}

void FrmVorbixTest::aClickInTheFocusedInputPlacesTheCursor() {
    Type(QStringLiteral("hello world"));
    Click(ControlId::txtType, QPoint(4, 9));
    QTRY_COMPARE(Field(ControlId::txtType)->cursorPosition(), 0);
    QVERIFY(!Field(ControlId::txtType)->hasSelectedText());
}

void FrmVorbixTest::tabFollowsTheTableAndSkipsDisabledControls_data() { AddStartAndAfterALongText(); }

void FrmVorbixTest::tabFollowsTheTableAndSkipsDisabledControls() {
    ClearALongPastedTextIfAsked();
    const QStringList ready{"cmdConvert", "cmdCopy", "cmdClear", "cmdQuit", "txtVorbix", "txtType"};
    for (const QString& expected : ready) QCOMPARE(TabFrom(false), expected);
    for (auto it = ready.rbegin() + 1; it != ready.rend(); ++it) QCOMPARE(TabFrom(true), *it);
    QCOMPARE(TabFrom(true), QStringLiteral("txtType"));

    Convert(QStringLiteral("abc"));
    for (const char* expected : {"cmdClear", "cmdQuit", "txtVorbix", "cmdCopy"}) {
        QCOMPARE(TabFrom(false), QString::fromLatin1(expected));
    }
}

void FrmVorbixTest::enterInAFieldAndEscPressNothing() {
    Type(QStringLiteral("abc"));
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    Key(Qt::Key_Escape);
    Type(QStringLiteral("d"));
    QCOMPARE(Focus(), QStringLiteral("txtType"));
    QVERIFY(Enabled(ControlId::cmdConvert));
    QCOMPARE(Text(ControlId::txtVorbix), QString());

    // Through every button to the result field: none of them stays default.
    for (int tabs = 1; TabFrom(false) != QLatin1String("txtVorbix"); ++tabs) QVERIFY(tabs < 10);
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    QCOMPARE(TabFrom(false), QStringLiteral("txtType"));
    QVERIFY(Enabled(ControlId::cmdConvert));
    QCOMPARE(Text(ControlId::txtVorbix), QString());

    Convert(QString());
    for (const char* next : {"cmdClear", "cmdQuit", "txtVorbix", "cmdCopy"}) {
        Key(Qt::Key_Escape);
        Key(Qt::Key_C, Qt::AltModifier);  // Convert is disabled: its access key does nothing
        QCOMPARE(TabFrom(false), QString::fromLatin1(next));
        QCOMPARE(Text(ControlId::txtVorbix), QStringLiteral("4bcd"));
        QVERIFY(!Enabled(ControlId::txtType));
    }
    QVERIFY(form->isVisible());
}

// As on Windows, Enter presses the button that has the focus.
void FrmVorbixTest::enterPressesTheFocusedButton() {
    Type(QStringLiteral("abc"));
    QCOMPARE(TabFrom(false), QStringLiteral("cmdConvert"));
    Key(Qt::Key_Return);
    QTRY_COMPARE(Focus(), QStringLiteral("cmdCopy"));
    QCOMPARE(Text(ControlId::txtVorbix), QStringLiteral("4bc"));
    QCOMPARE(TabFrom(false), QStringLiteral("cmdClear"));
    Key(Qt::Key_Enter);
    QTRY_COMPARE(Focus(), QStringLiteral("txtType"));
    QCOMPARE(Text(ControlId::txtType), QString());
}

void FrmVorbixTest::PasteAndConvert(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Key(Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(Text(ControlId::txtType).size(), text.size());
    PressButton(ControlId::cmdConvert, Press::AccessKey);
    QTRY_COMPARE(Focus(), QStringLiteral("cmdCopy"));
}

void FrmVorbixTest::AddStartAndAfterALongText() {
    QTest::addColumn<bool>("afterALongText");
    QTest::newRow("at start") << false;
    QTest::newRow("after a long text pasted, converted and cleared") << true;
}

void FrmVorbixTest::ClearALongPastedTextIfAsked() {
    QFETCH(bool, afterALongText);
    if (!afterALongText) return;
    PasteAndConvert(QStringLiteral("literal ").repeated(qt::kLongText / 8 + 1));
    PressButton(ControlId::cmdClear, Press::AccessKey);
    QTRY_COMPARE(Text(ControlId::txtType), QString());
    QCOMPARE(Focus(), QStringLiteral("txtType"));
}

void FrmVorbixTest::textsBeyondQtsDefaultLimitConvertInFull() {
    const QString text = QStringLiteral("literal ").repeated(12500);
    PasteAndConvert(text);
    QVERIFY(Text(ControlId::txtVorbix) == QStringLiteral("L17324L ").repeated(12500));
    QCOMPARE(Field(ControlId::txtVorbix)->selectedText().size(), text.size());
}

// AddressSanitizer, as g++ and clang each say it.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_ADDRESS_SANITIZER
#endif
#endif

// Every layout and paint of a long text goes through megabytes of buffers.
// Handed back to the kernel each time, they came back as page faults that
// took a third of a Convert click.
void FrmVorbixTest::aLongClickTakesNoFreshMemory() {
#if defined(QUORVANE_ADDRESS_SANITIZER)
    QSKIP("AddressSanitizer allocates through its own allocator, which glibc's settings do not reach");
#endif
    const QString text = QStringLiteral("literal ").repeated(4096);
    const QString converted = QStringLiteral("L17324L ").repeated(4096);
    const auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    };
    // A click that converted nothing would take no memory either: each
    // must leave the whole converted text in the result.
    const auto click = [&] {
        Field(ControlId::txtType)->setText(text);
        form->repaint();
        const long before = faults();
        Click(ControlId::cmdConvert);
        form->repaint();
        const long taken = faults() - before;
        const bool convertedWhole = Text(ControlId::txtVorbix) == converted;
        Click(ControlId::cmdClear);
        return std::pair{taken, convertedWhole};
    };
    for (int warm = 0; warm < 3; ++warm) {  // the heap grows to what it then keeps
        QVERIFY2(click().second, qPrintable(QStringLiteral("warming click %1 did not convert the text").arg(warm + 1)));
    }
    const auto [taken, convertedWhole] = click();
    QVERIFY2(convertedWhole, "the measured click did not convert the text");
    QVERIFY2(taken < 30, qPrintable(QStringLiteral("the click took %1 page faults").arg(taken)));
}

// The field's text as a line edit of the test's own draws it, in the field's
// place and state, with the application's font made to shape, or not to:
// what the field must look like, whatever way the program set its own.
QImage DrawnApart(const QLineEdit* field, bool shaped) {
    QLineEdit apart(field->parentWidget());
    QFont font = QApplication::font(field);
    font.setStyleStrategy(shaped ? QFont::PreferDefault : QFont::PreferNoShaping);
    apart.setFont(font);
    apart.setGeometry(field->geometry());
    apart.setReadOnly(field->isReadOnly());
    apart.setMaxLength(field->maxLength());
    apart.setText(field->text());
    if (field->hasSelectedText()) {
        apart.setSelection(field->selectionStart(), int(field->selectedText().size()));
    } else {
        apart.setCursorPosition(field->cursorPosition());
    }
    apart.setEnabled(field->isEnabled());
    return apart.grab().toImage();
}

void FrmVorbixTest::fieldsDrawEachTextShapedUnlessLongAndPlain_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("unshaped");  // drawn character by character
    // Whether a text drawn shaped and unshaped looks different here, so that
    // the comparison can fail: Qt honours the no-shaping strategy for these
    // scripts (it shapes Devanagari whatever the strategy), and the Latin
    // texts hold pairs that the fonts here kern, converted or not (LV, V.).
    QTest::addColumn<bool>("shapingShows");
    const auto longText = [](const char* sample) {
        const QString text = QString::fromUtf8(sample);
        return text.repeated(qt::kLongText / text.size() + 1);
    };
    QTest::newRow("short Latin: kerned") << QStringLiteral("To AVAWAY, LVLWLY, V. W. Y. fi fl") << false << true;
    QTest::newRow("long Latin") << longText("To AVAWAY, LVLWLY, V. W. Y. Great Success. ") << true << true;
    QTest::newRow("long Latin-1") << longText("Caf\u00e9 cr\u00e8me \u00e0 la carte, na\u00efve, LV. ") << true
                                  << true;
    QTest::newRow("long Latin, a combining accent") << longText("Cafe\u0301 cre\u0300me. ") << false << true;
    QTest::newRow("long Arabic") << longText("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ")
                                 << false << true;
    QTest::newRow("long Devanagari")
        << longText("\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e ") << false << false;
    QTest::newRow("long emoji sequences") << longText("\U0001F468\u200D\U0001F469\u200D\U0001F467 family ") << false
                                          << true;
}

void FrmVorbixTest::fieldsDrawEachTextShapedUnlessLongAndPlain() {
    QFETCH(QString, typed);
    QFETCH(bool, unshaped);
    QFETCH(bool, shapingShows);
    PasteAndConvert(typed);
    for (ControlId id : {ControlId::txtType, ControlId::txtVorbix}) {
        QLineEdit* field = Field(id);
        QVERIFY2(bool(field->font().styleStrategy() & QFont::PreferNoShaping) == unshaped, Row(id).name);
        // The family, size and the rest stay the application's.
        QFont font = field->font();
        font.setStyleStrategy(QApplication::font(field).styleStrategy());
        QCOMPARE(font, QApplication::font(field));
        // As a line edit of the test's own draws the text, however the
        // program came by its own setting.
        const QImage shaped = DrawnApart(field, true), plain = DrawnApart(field, false);
        QVERIFY2(field->grab().toImage() == (unshaped ? plain : shaped),
                 qPrintable(QStringLiteral("%1 is not drawn %2").arg(Row(id).name, unshaped ? "unshaped" : "shaped")));
        if (shapingShows) QVERIFY2(shaped != plain, Row(id).name);
    }
}

void FrmVorbixTest::focusReturnsWhenTheWindowIsActivatedAgain() {
    QCOMPARE(TabFrom(false), QStringLiteral("cmdConvert"));
    QCOMPARE(TabFrom(false), QStringLiteral("cmdCopy"));
    QCOMPARE(TabFrom(false), QStringLiteral("cmdClear"));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(Focus(), QStringLiteral("cmdClear"));
}

// ---- Copy -------------------------------------------------------------------

void FrmVorbixTest::copy_data() {
    AddScenarios(kCopyScenarios);
}

void FrmVorbixTest::copy() {
    QFETCH(const CopyScenario*, scenario);
    TypeAndConvert(QStringLiteral("Testing 123"), scenario->convert);
    if (scenario->clearAfter) {
        PressButton(ControlId::cmdClear, Press::AccessKey);
        QTRY_VERIFY(Enabled(ControlId::txtType));
    }
    PutOnClipboard(QStringLiteral("stale text"));
    QTRY_COMPARE(ClipboardSeenByXclip(), QStringLiteral("stale text"));
    WindowState before = State();
    before.focus = QStringLiteral("cmdCopy");  // pressed, by click or access key, a button takes the focus

    for (int press = 1; press <= 2; ++press) {
        if (press == 2) PutOnClipboard(QStringLiteral("stale again"));
        PressButton(ControlId::cmdCopy, scenario->press);
        QTRY_COMPARE(ClipboardSeenByXclip(), ToQString(scenario->expected));
        const QString targets = ClipboardSeenByXclip("TARGETS");
        QVERIFY2(!targets.contains(QLatin1String("x-quorvane-test")),
                 qPrintable(QStringLiteral("other formats must go: ") + targets));
        QCOMPARE(State(), before);
    }
}

void FrmVorbixTest::copiesALongResultWhole() {
    PasteAndConvert(QStringLiteral("Great Success ").repeated(7200));
    PressButton(ControlId::cmdCopy, Press::AccessKey);
    const QString expected = QStringLiteral("62347 5ucc355 ").repeated(7200);
    QTRY_VERIFY(ClipboardSeenByXclip() == expected);
}

// ---- Quit -------------------------------------------------------------------

void FrmVorbixTest::quitAnsweredNo_data() {
    AddScenarios(kQuitScenarios);
}

void FrmVorbixTest::quitAnsweredNo() {
    QFETCH(const QuitScenario*, scenario);
    TypeAndConvert(QStringLiteral("Testing 123"), scenario->convertFirst);
    PutOnClipboard(QStringLiteral("kept"));
    QTRY_COMPARE(ClipboardSeenByXclip(), QStringLiteral("kept"));
    WindowState before = State();

    Question seen;
    AnswerQuestion(Qt::Key_N, seen);
    PressButton(ControlId::cmdQuit, scenario->press);
    QTRY_VERIFY_WITH_TIMEOUT(seen.answered, 10000);
    ExpectTheQuestion(seen);
    if (QTest::currentTestFailed()) return;

    // Back in the window, with the keyboard, and nothing changed.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    before.focus = QStringLiteral("cmdQuit");  // pressed, by click or access key, a button takes the focus
    // Qt drops the selection of a line edit without the focus whenever its
    // window becomes active again; the text stays.
    before.resultSelectionStart = -1;
    before.resultSelectionLength = 0;
    QTRY_COMPARE(State(), before);
    QVERIFY(form->isVisible());
    QCOMPARE(ClipboardSeenByXclip(), QStringLiteral("kept"));
    PressButton(ControlId::cmdClear, Press::AccessKey);
    QTRY_COMPARE(Focus(), QStringLiteral("txtType"));
}

void FrmVorbixTest::quitAnsweredYes_data() { quitAnsweredNo_data(); }

void FrmVorbixTest::quitAnsweredYes() {
    QFETCH(const QuitScenario*, scenario);
    TypeAndConvert(QStringLiteral("Testing 123"), scenario->convertFirst);
    Question seen;
    AnswerQuestion(Qt::Key_Return, seen);
    // Ending the program ends the application's event loop: run one.
    QCOMPARE(QuitAndRun(scenario->press), 0);
    ExpectTheQuestion(seen);
    QVERIFY(!form->isVisible());
}

void FrmVorbixTest::questionSpeaksTheLocalesLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("answersYes");
    const QString ja = QStringLiteral("&Ja"), nein = QStringLiteral("&Nein");
    const QString yes = QStringLiteral("&Yes"), no = QStringLiteral("&No");
    QTest::newRow("de_DE: J answers Yes") << "de_DE" << ja << nein << Qt::Key_J << true;
    QTest::newRow("de_DE: N answers No") << "de_DE" << ja << nein << Qt::Key_N << false;
    QTest::newRow("C: Y answers Yes") << "C" << yes << no << Qt::Key_Y << true;
    QTest::newRow("C: N answers No") << "C" << yes << no << Qt::Key_N << false;
    QTest::newRow("en_US: Y answers Yes") << "en_US" << yes << no << Qt::Key_Y << true;
    // A language Qt has no translation for.
    QTest::newRow("is_IS: Y answers Yes") << "is_IS" << yes << no << Qt::Key_Y << true;
    // A right-to-left language, whose keys are no Latin letters; its
    // translation turns Qt's layout right to left, but not the window's.
    QTest::newRow("he_IL: its No's key answers No")
        << "he_IL" << QStringLiteral("&\u05DB\u05DF") << QStringLiteral("&\u05DC\u05D0") << Qt::Key(0x05DC)
        << false;
}

void FrmVorbixTest::questionSpeaksTheLocalesLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(Qt::Key, key);
    QFETCH(bool, answersYes);
    // As the program does at start, for the desktop's locale.
    const auto translations = qt::InstallQtTranslations(QLocale(locale));
    Question seen;
    AnswerQuestion(key, seen);
    if (answersYes) {
        QCOMPARE(QuitAndRun(Press::Mouse), 0);
        QVERIFY(!form->isVisible());
    } else {
        PressButton(ControlId::cmdQuit, Press::Mouse);
        QTRY_VERIFY_WITH_TIMEOUT(seen.answered, 10000);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    ExpectTheQuestion(seen, yes, no);
    // The window itself is the program's own, and stays as it is.
    QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane by Marbeck"));
    for (const ControlRow& row : kControls) {
        if (row.kind == ControlKind::Button || row.kind == ControlKind::Label) {
            QCOMPARE(Text(row.id), ToQString(row.caption));
        }
        QCOMPARE(W(row.id)->layoutDirection(), Qt::LeftToRight);
    }
}

}  // namespace quorvane::testing

QTEST_MAIN(quorvane::testing::FrmVorbixTest)
#include "frm_vorbix_test.moc"
