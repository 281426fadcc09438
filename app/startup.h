#pragma once

#include "ui/advanced.h"
#include "ui/bimagefolder.h"
#include "ui/previewwindow.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QStringList>

#include <optional>

namespace kestrova {

// The program's title, icon, font and look, set before any window is made.
void PrepareApplication(QApplication& application);

// Whether the screen shows 8 bits per pixel or fewer; read once at start-up.
bool LowColourScreen();

// The program's windows, made in start-up order: the main window first (closing
// it ends the program), then the folder browser, the advanced options and the
// preview, hidden until a command shows them. The folder browser's tree starts at
// `desktop`, or at the user's desktop when it is empty.
struct ProgramWindows {
    explicit ProgramWindows(bool lowColourScreen, const QString& desktop = QString());
    // The preview goes first: the main window stops showing anything in it.
    ~ProgramWindows();

    TForm1 Form1;
    TForm3 Form3;
    TForm2 Form2;
    PreviewWindow Preview;
};

// What the command line asks at start-up. Only files and folders to open, --help
// and --version are understood; anything else is reported and otherwise ignored.
struct CommandLine {
    std::optional<int> exitCode; // set for --help and --version: print `output`, then end
    QString output;              // for standard output
    QString warning;             // for standard error; the program starts all the same
    QStringList paths;           // the files and folders to open, made absolute (file URIs become paths)
};

// Reads `arguments` (the program's name first). Needs no application object,
// so that --help and --version work without a display.
CommandLine ReadCommandLine(const QStringList& arguments);

// The program's application object, made from main's arguments: Qt takes its
// own options out of them (-style, -platform, -reverse, -qwindowgeometry...),
// as every Qt program lets it, and the rest is the program's command line.
// `argc` and `argv` must outlive it.
class ProgramApplication : public QApplication {
    Q_OBJECT

public:
    ProgramApplication(int& argc, char** argv);
    // The paths to open and what to warn about; --help and --version are
    // answered before this object is made (ReadCommandLine).
    const CommandLine& commandLine() const { return commandLine_; }

private:
    CommandLine commandLine_;
};

// Opens what a file manager hands over: files are added as the file dialog
// adds them and folders are scanned as "Add from folder" scans them, in the
// order given. Every file that can be read is added: the files given that
// fail are reported together, up to the next folder, and a folder reports its
// own.
void OpenPaths(TForm1& window, const QStringList& paths);

} // namespace kestrova
