#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace quorvane::qt {

// Qt's own words in the locale's language: the message box's standard
// buttons ("&Ja" and "&Nein" in German, with their keys), a field's context
// menu, what the accessibility bridge calls a control. They come from Qt's
// translations (qtbase_*.qm, Debian's qt6-translations-l10n), which a
// Windows program gets from the system. The window's own captions and the
// question's text are not Qt's, and stay as they are. Installs the
// translation for the application while the answer lives; none (null) where
// Qt has no translation for the locale.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale);

}  // namespace quorvane::qt
