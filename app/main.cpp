#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName("Kestrova");
    QWidget window;
    window.setWindowTitle("Kestrova");
    window.show();
    return QApplication::exec();
}
