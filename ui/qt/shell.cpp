#include <QApplication>

#include "ui/qt/frm_vorbix.hpp"
#include "ui/qt/translations.hpp"
#include "ui/shell.hpp"

namespace quorvane {

int RunShell(int argc, char** argv) {
    // The program takes no arguments, and passes none on to Qt either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    // Ties the window to its desktop entry, for taskbars and Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVANE_APP_ID));
    // The question's Yes and No in the desktop's language, as on Windows.
    const auto translations = qt::InstallQtTranslations(QLocale::system());

    qt::FrmVorbix frmVorbix;
    frmVorbix.ShowCentred();
    return QApplication::exec();
}

}  // namespace quorvane
