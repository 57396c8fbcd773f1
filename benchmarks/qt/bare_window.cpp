// The smallest Qt Widgets program with a window the size of Quorvane's and
// something to paint: what start-up time and memory are measured against.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Type Here:"));
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setFixedSize(305, 122);
    window.show();
    return QApplication::exec();
}
