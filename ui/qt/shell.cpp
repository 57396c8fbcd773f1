#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "ui/qt/frm_vorbix.hpp"
#include "ui/shell.hpp"

#include "ui/icon/quorvane.xpm"

namespace quorvane {

int RunShell(int argc, char** argv) {
    // The program takes no arguments, and passes none on to Qt either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    // Ties the window to its desktop entry, for taskbars and Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));
    QApplication::setWindowIcon(QIcon(QPixmap(quorvane_xpm)));

    qt::FrmVorbix frmVorbix;
    frmVorbix.ShowCentred();
    return QApplication::exec();
}

}  // namespace quorvane
