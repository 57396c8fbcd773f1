#pragma once

#include <QString>

class QWidget;

namespace quorvane::qt {

// A modal message box owned by owner. Buttons and icon come in the platform
// numbering of ui/form.hpp, and so does the answer: the button pressed.
int ShowMessageBox(QWidget* owner, const QString& prompt, int style, const QString& title);

}  // namespace quorvane::qt
