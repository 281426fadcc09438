// Kestrova: start-up of the desktop program.
#include "app/startup.h"
#include "engine/process.h"

#include <QApplication>

int main(int argc, char** argv)
{
    kestrova::OpenMissingStandardStreams();
    QApplication application(argc, argv);
    kestrova::PrepareApplication(application);
    kestrova::ProgramWindows windows(kestrova::LowColourScreen());
    windows.Form1.show();
    return QApplication::exec();
}
