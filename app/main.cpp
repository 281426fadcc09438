// Kestrova: start-up of the desktop program.
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    kestrova::PrepareApplication(application);
    kestrova::ProgramWindows windows(kestrova::LowColourScreen());
    windows.Form1.show();
    return QApplication::exec();
}
