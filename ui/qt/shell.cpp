#include <QApplication>

#include <cstdio>
#include <cstdlib>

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
    const int code = QApplication::exec();
    // On Wayland the program ends here, its window already gone, without
    // Qt's teardown, which can hang for good on a busy machine (Qt 6.4.2's
    // Wayland plugin): a read of the connection that the main thread
    // prepared for Qt's event thread as the last events came in is never
    // cancelled when that thread is told to stop before it ran again, and
    // the thread that reads frame callbacks then waits for it in
    // wl_display_read_events, and the application for that thread. Nothing
    // that teardown does there outlives the process: the compositor drops
    // the connection's objects, and any clipboard offer, as it closes.
    // Elsewhere the teardown stays: on X11 it hands a copied text to the
    // clipboard manager.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace quorvane
