/*
 * Shows a modal message box described by one style number and reports the user's choice as a
 * number. ShowMessageBox has ButtonsFor and IconFor each read their own bits of the style, so
 * buttons and icon combine freely. It then walks kAnswers twice: before the box runs to pick the
 * default button, and afterwards to turn Qt's button into the answer.
 */
#include "ui/qt/message_box.hpp"

#include <QMessageBox>

#include <utility>

#include "ui/form.hpp"

namespace quorvane::qt {
namespace {

// The numbering's low four bits choose the buttons, the next four the icon.
constexpr int kButtonsMask = 0x0F;
constexpr int kIconMask = 0xF0;
constexpr int kOk = 0;
constexpr int kOkCancel = 1;
constexpr int kYesNoCancel = 3;
constexpr int kStop = 16;
constexpr int kExclamation = 48;
constexpr int kInformation = 64;

constexpr int kCancelled = 2;

// Each button's number as an answer, in the order that makes the first
// button of a set its default.
constexpr std::pair<QMessageBox::StandardButton, int> kAnswers[] = {
    {QMessageBox::Ok, 1}, {QMessageBox::Yes, kYes}, {QMessageBox::No, 7}, {QMessageBox::Cancel, kCancelled}};

// Style 49 is 48 + 1: the low bits give 1, OK and Cancel, and IconFor's bits give 48, the warning
// icon.
QMessageBox::StandardButtons ButtonsFor(int style) {
    switch (style & kButtonsMask) {
        case kOkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case kYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case kYesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case kOk:
        // An unlisted button number still gets an OK button.
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconFor(int style) {
    switch (style & kIconMask) {
        case kStop:
            return QMessageBox::Critical;
        case kQuestion:
            return QMessageBox::Question;
        case kExclamation:
            return QMessageBox::Warning;
        case kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int ShowMessageBox(QWidget* owner, const QString& prompt, int style, const QString& title) {
    const QMessageBox::StandardButtons buttons = ButtonsFor(style);
    QMessageBox box(IconFor(style), title, prompt, buttons, owner);
    // For style 3 the Ok entry is skipped and Yes becomes the default.
    for (const auto& [button, answer] : kAnswers) {
        if (buttons.testFlag(button)) {
            box.setDefaultButton(button);
            break;
        }
    }
    // Blocks in a nested event loop until the box closes.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [button, answer] : kAnswers) {
        if (button == pressed) return answer;
    }
    return kCancelled;  // closed some other way
}

}  // namespace quorvane::qt
