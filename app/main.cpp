// Kestrova: start-up of the desktop program.
#include "app/singlewindow.h"
#include "app/startup.h"
#include "app/translations.h"
#include "engine/files/process.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    kestrova::OpenMissingStandardStreams();
    // --help and --version are answered before the application object
    // exists: they need no display. Anything else is read once Qt has taken
    // its own options (-style, -platform...) out of the arguments.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const kestrova::CommandLine answer = kestrova::ReadCommandLine(arguments); answer.exitCode) {
        std::fputs(answer.output.toLocal8Bit().constData(), stdout);
        return *answer.exitCode;
    }

    kestrova::ProgramApplication application(argc, argv);
    const kestrova::CommandLine& commandLine = application.commandLine();
    std::fputs(commandLine.warning.toLocal8Bit().constData(), stderr);
    // A window that is open already takes the files and comes up; without a
    // session bus (or when that window does not answer) this one opens.
    kestrova::WindowService service(QDBusConnection::sessionBus());
    if (service.ClaimName() == kestrova::WindowService::Claim::OtherOwner &&
        kestrova::OpenInRunningWindow(QDBusConnection::sessionBus(), commandLine.paths))
        return 0;
    kestrova::PrepareApplication(application);
    const kestrova::ProgramTranslators translators(QLocale(), kestrova::TranslationsFolder());
    kestrova::ProgramWindows windows(kestrova::LowColourScreen());
    kestrova::ServeWindow(service, windows.Form1);
    windows.Form1.show();
    // Once the window is up, so that a failing file is reported over it.
    QTimer::singleShot(0, &windows.Form1, [&] { kestrova::OpenPaths(windows.Form1, commandLine.paths); });
    return QApplication::exec();
}
