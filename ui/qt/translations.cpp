#include "ui/qt/translations.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quorvane::qt {

std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    // Tries each of the locale's languages in turn, each as a whole and then
    // its language alone (de_AT, then de), as the Qt programs of the desktop do.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace quorvane::qt
