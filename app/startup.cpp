#include "startup.h"

#include "ui/formstyle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QUrl>

#include <utility>

namespace kestrova {

void PrepareApplication(QApplication& application)
{
    // The error report takes its caption from the application's name.
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    // Ties the windows to the installed desktop entry (its icon, on Wayland too).
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVA_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kestrova.png")));
    ApplyProgramFont(application);
    application.setStyleSheet(FlatStyleSheet());
    // Qt's file dialog keeps its history and layout in the user's "QtProject"
    // settings when it goes. This program stores nothing between runs: the
    // user's settings of this process point into /dev/null, where no file can
    // be made, so what the dialog keeps is never written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool LowColourScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->depth() <= 8;
}

ProgramWindows::ProgramWindows(bool lowColourScreen, const QString& desktop)
    : Form1(lowColourScreen), Form3(Form1, desktop), Form2(Form1, Form3), Preview(&Form1)
{
    Form1.setAuxiliaryWindows(&Form2, &Form3);
    Form1.setPreviewDisplay(&Preview);
    Preview.setKeptInView(Form1.optionsArea());
}

ProgramWindows::~ProgramWindows() { Form1.setPreviewDisplay(nullptr); }

CommandLine ReadCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Resizes batches of JPEG photographs."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("PATH"),
        QStringLiteral("Photos (JPEG, PNG, WebP, TIFF, HEIC) to add to the list, or folders whose photos are added."),
        QStringLiteral("[PATH...]"));

    // Qt's own options (-style, -platform...) are read as long options, so
    // that each is reported by its name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    CommandLine result;
    if (!parser.parse(arguments))
        result.warning = QStringLiteral("kestrova: %1 It is ignored.\n").arg(parser.errorText());
    if (parser.isSet(help)) {
        // Qt names the program from the application object, which does not
        // exist yet: the usage line names it as it was started.
        result.output = parser.helpText();
        const QString program = QFileInfo(arguments.value(0, QStringLiteral("kestrova"))).fileName();
        result.output.replace(0, result.output.indexOf(QLatin1Char('\n')),
                              QStringLiteral("Usage: %1 [options] [PATH...]").arg(program));
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        result.output = QStringLiteral("kestrova %1\n").arg(QStringLiteral(KESTROVA_VERSION));
        result.exitCode = 0;
        return result;
    }
    for (const QString& path : parser.positionalArguments()) {
        // A file manager may hand over file URIs (Nemo's actions do).
        if (path.startsWith(QLatin1String("file://"))) {
            QUrl url(path);
            if (url.host() == QLatin1String("localhost"))
                url.setHost(QString());
            result.paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
        } else
            result.paths << QFileInfo(path).absoluteFilePath();
    }
    return result;
}

ProgramApplication::ProgramApplication(int& argc, char** argv)
    : QApplication(argc, argv), commandLine_(ReadCommandLine(QCoreApplication::arguments()))
{
}

void OpenPaths(TForm1& window, const QStringList& paths)
{
    // Files go to the window together, up to the next folder, so that the
    // ones that fail are reported in one message; a folder reports its own.
    QStringList files;
    const auto addFiles = [&] {
        if (!files.isEmpty())
            window.AddImages(std::exchange(files, {}));
    };
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            addFiles();
            window.ScanFolder(path);
        } else {
            files << path;
        }
    }
    addFiles();
}

} // namespace kestrova
