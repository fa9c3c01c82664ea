#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorvel"));
    window.setGeometry(269, 208, 696, 480);
    window.show();
    return QApplication::exec();
}
