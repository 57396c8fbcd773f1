#include "ui/qt/frm_vorbix.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <limits>

#include "ui/handlers.hpp"
#include "ui/qt/memory.hpp"
#include "ui/qt/message_box.hpp"
#include "ui/qt/shaping.hpp"
#include "ui/qt/text.hpp"

#include "ui/icon/quorvane.xpm"

namespace quorvane::qt {
namespace {

// Qt lays out in device-independent pixels: 96 to the inch, whatever the
// screen's scale.
constexpr int Pixels(int twips) { return twips * 96 / kTwipsPerInch; }

// Where a window of this size, frame included, sits centred on the screen.
QPoint CentredOn(const QScreen* screen, QSize size) {
    QRect window({}, size);
    window.moveCenter(screen->availableGeometry().center());
    return window.topLeft();
}

}  // namespace

FrmVorbix::FrmVorbix() {
    KeepFreedMemory();
    setObjectName(QLatin1String(kForm.name));
    setWindowTitle(ToQString(kForm.title));
    // The message box, a child, shows it too.
    setWindowIcon(QIcon(QPixmap(quorvane_xpm)));
    // A fixed-size window with a close control only. A normal window type,
    // not a tool window, so that it keeps its place in taskbars and Alt+Tab.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Pixels(kForm.clientWidth), Pixels(kForm.clientHeight));
    // The form is laid out left to right whatever the language: Qt's
    // translation for a right-to-left one would turn the application's
    // direction, and with it the fields' alignment, but only Qt's own
    // dialogs (the question) are the platform's to turn.
    setLayoutDirection(Qt::LeftToRight);

    // Created in the table's order, which puts the focusable controls in
    // Qt's focus chain in tab order.
    for (const ControlRow& row : kControls) controls_[IndexOf(row.id)] = Create(row);
    LinkLabels();
}

void FrmVorbix::LinkLabels() {
    for (const ControlRow& row : kControls) {
        if (row.kind == ControlKind::Label) {
            // Screen readers name the field after its buddy label.
            static_cast<QLabel*>(Control(row.id))->setBuddy(Control(row.labelFor));
        }
    }
}

QWidget* FrmVorbix::Create(const ControlRow& row) {
    const ControlId id = row.id;
    QWidget* widget = nullptr;
    switch (row.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(ToQString(row.caption), this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::TextField:
        case ControlKind::ReadOnlyTextField: {
            auto* field = new QLineEdit(this);
            field->setReadOnly(row.kind == ControlKind::ReadOnlyTextField);
            field->setMaxLength(std::numeric_limits<int>::max());  // Qt's default is 32,767
            connect(field, &QLineEdit::textChanged, this,
                    [this, id] { Raise(*this, id, ControlEvent::Change); });
            if (row.kind == ControlKind::TextField) {
                // What the user types or pastes; SetText sees to the rest.
                connect(field, &QLineEdit::textChanged, field,
                        [field](const QString& text) { FitShapingTo(field, text); });
            }
            field->installEventFilter(this);  // for its focus-in events
            widget = field;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(ToQString(row.caption), this);
            // Enter presses the focused button, as Space does. Outside a
            // dialog no button ever becomes the window's default.
            button->setAutoDefault(true);
            connect(button, &QPushButton::clicked, this,
                    [this, id] { Raise(*this, id, ControlEvent::Click); });
            button->installEventFilter(this);  // for its access key
            widget = button;
            break;
        }
    }
    widget->setObjectName(QLatin1String(row.name));
    int width = Pixels(row.width);
    if (row.kind == ControlKind::Label) {
        // Today's fonts are wider than the layout was drawn for: a caption
        // grows its label to the right rather than being cut.
        width = std::max(width, widget->sizeHint().width());
    }
    widget->setGeometry(Pixels(row.left), Pixels(row.top), width, Pixels(row.height));
    return widget;
}

void FrmVorbix::ShowCentred() {
    move(CentredOn(screen(), size()));
    show();
    // Alt keys reach only the active window, and with no window manager
    // nothing else makes a new window active.
    activateWindow();
}

bool FrmVorbix::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // An access key puts the focus on its button as it presses it, as on
        // Windows; Qt alone moves it only when the key is ambiguous.
        static_cast<QWidget*>(watched)->setFocus(Qt::ShortcutFocusReason);
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::FocusIn) return QWidget::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const auto found = std::find(controls_.begin(), controls_.end(), watched);
    // A popup menu taking the focus for a moment does not count.
    if (reason == Qt::PopupFocusReason || found == controls_.end()) {
        return QWidget::eventFilter(watched, event);
    }
    const ControlId id = kControls[static_cast<std::size_t>(found - controls_.begin())].id;
    if (reason == Qt::MouseFocusReason) {
        // The click that brings the focus goes on to place the caret; the
        // handler runs after it, so that what it selects stays selected.
        QMetaObject::invokeMethod(
            this, [this, id] { Raise(*this, id, ControlEvent::GotFocus); }, Qt::QueuedConnection);
    } else {
        Raise(*this, id, ControlEvent::GotFocus);
    }
    return QWidget::eventFilter(watched, event);
}

void FrmVorbix::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager frames the window only once it is mapped, so only
    // then can the frame, rather than the client area, be centred.
    if (frameCentred_ || frameGeometry() == geometry()) return;
    frameCentred_ = true;
    move(CentredOn(screen(), frameGeometry().size()));
}

// Labels, fields and buttons all carry their text as the "text" property.
std::u16string FrmVorbix::Text(ControlId control) const {
    return Control(control)->property("text").toString().toStdU16String();
}

void FrmVorbix::SetText(ControlId control, std::u16string_view text) {
    const QString value = ToQString(text);
    auto* field = qobject_cast<QLineEdit*>(Control(control));
    if (field && value.isEmpty() && HoldsALongHistory(*field)) {
        Renew(control);
    } else {
        // Before the text goes in, so that the field lays it out only once.
        if (field) FitShapingTo(field, value);
        Control(control)->setProperty("text", value);
    }
    // Both fields emptied: what their texts took is free now (Qt's copies of
    // an old text go as the new one goes in), and stays free until the next.
    if (value.isEmpty() && Empty(ControlId::txtType) && Empty(ControlId::txtVorbix)) GiveBackFreedMemory();
}

bool FrmVorbix::Empty(ControlId field) const { return static_cast<QLineEdit*>(Control(field))->text().isEmpty(); }

// Qt keeps a field's undo history for as long as the field lives: a new text
// empties it but never shrinks it. It holds 16 bytes for every unit typed or
// pasted, 16 MiB after a paste of a million units, so a long text that came
// in by hand (the field can undo) is worth a new field. One that has the
// focus is left as it is, so that no focus moves by this.
bool FrmVorbix::HoldsALongHistory(const QLineEdit& field) {
    return field.isUndoAvailable() && field.text().size() >= kLongText && !field.hasFocus();
}

// Emptied by a field made anew in its place, whose history is empty: the
// old one goes, and its history with it. The new one takes the old one's
// place among the window's children (drawing order and what screen readers
// list), in the tab order and by its label, its enabled state, and the
// shaping its last text had, which the next text most likely shares.
void FrmVorbix::Renew(ControlId control) {
    auto* const old = static_cast<QLineEdit*>(Control(control));
    auto* const fresh = static_cast<QLineEdit*>(Create(Row(control)));
    FitShapingTo(fresh, old->text());
    fresh->setEnabled(old->isEnabled());
    fresh->stackUnder(old);
    QWidget::setTabOrder(old, fresh);
    controls_[IndexOf(control)] = fresh;
    LinkLabels();
    fresh->show();
    delete old;
    Raise(*this, control, ControlEvent::Change);  // as the old one, emptied, would have
}

void FrmVorbix::SetEnabled(ControlId control, bool enabled) { Control(control)->setEnabled(enabled); }

void FrmVorbix::SetFocus(ControlId control) { Control(control)->setFocus(Qt::OtherFocusReason); }

void FrmVorbix::Select(ControlId control, std::size_t start, std::size_t length) {
    static_cast<QLineEdit*>(Control(control))
        ->setSelection(static_cast<int>(start), static_cast<int>(length));
}

// X11 and Wayland hand the clipboard to whoever claims it last: no other
// program can keep it, so it always opens.
bool FrmVorbix::ClipboardOpen() { return true; }

void FrmVorbix::ClipboardClear() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

bool FrmVorbix::ClipboardSetText(std::u16string_view text) {
    QGuiApplication::clipboard()->setText(ToQString(text), QClipboard::Clipboard);
    return true;
}

void FrmVorbix::ClipboardClose() {}

void FrmVorbix::WarningBeep() { QApplication::beep(); }

int FrmVorbix::MsgBox(std::u16string_view prompt, int buttons, std::u16string_view title) {
    const int answer = ShowMessageBox(this, ToQString(prompt), buttons, ToQString(title));
    // With no window manager the focus does not come back by itself.
    activateWindow();
    return answer;
}

void FrmVorbix::End() {
    hide();
    QCoreApplication::exit(0);
}

}  // namespace quorvane::qt
