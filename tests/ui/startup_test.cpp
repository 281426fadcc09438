// The program's command line: what a file manager's "Open with" hands over.
#include "app/startup.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "ui/program_fixture.h"

#include <QDir>
#include <QProcess>
#include <QStyle>
#include <QtTest>

#include <filesystem>
#include <vector>

using namespace kestrova;
using testkit::Q;
namespace fs = std::filesystem;

// Checks the way from command-line arguments to paths, and from paths to rows in the main window.
// The table-driven cases pass argument lists straight to ReadCommandLine, while qtOptionsGoToQt
// looks at what the application object read when main built it, so it depends on the list written
// there. The cases that open files each make their own ProgramFixture, write files into its
// temporary folder, call OpenPaths and compare the row names and the recorded errors. One case
// starts the real program as a child process, because it needs an environment of its own.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode"); // -1: the program starts
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QStringList>("paths");

        // Relative names are expected back as absolute paths under the working directory, so the
        // expected values are built at run time: "a.jpg" becomes here + "/a.jpg", while
        // "/photos/b.jpg" stays as it is.
        const QString here = QDir::currentPath();
        QTest::newRow("files and folders") << QStringList{"a.jpg", "/photos/b.jpg", "album"} << -1 << ""
                                           << "" << QStringList{here + "/a.jpg", "/photos/b.jpg", here + "/album"};
        QTest::newRow("nothing") << QStringList{} << -1 << ""
                                 << "" << QStringList{};
        // "-style" counts as unknown here because the list goes directly to ReadCommandLine,
        // without Qt taking its own options out first. Both names share one warning, in the order
        // given and without their dashes.
        QTest::newRow("unknown options are reported and ignored")
            << QStringList{"--bogus", "a.jpg", "-style"} << -1 << ""
            << "kestrova: Unknown options: bogus, style. It is ignored.\n"
            << QStringList{here + "/a.jpg"};
        QTest::newRow("a name that starts with a dash, after --") << QStringList{"--", "-odd.jpg"} << -1 << ""
                                                                  << "" << QStringList{here + "/-odd.jpg"};
        // The escapes are decoded as UTF-8 bytes: %20 is a space, %0A a newline and %C3%85 the
        // single letter Å. The host "localhost" leaves no trace in the path.
        QTest::newRow("file URIs, as Nemo hands them over")
            << QStringList{"file:///photos/it's%20a%0Aphoto.jpg", "file://localhost/photos/%C3%85sa.jpg"} << -1 << ""
            << "" << QStringList{"/photos/it's a\nphoto.jpg", "/photos/Åsa.jpg"};
        // An option that ends the program also drops the files: a.jpg follows, yet no paths are
        // expected.
        QTest::newRow("version") << QStringList{"--version", "a.jpg"} << 0 << "kestrova " KESTROVA_VERSION "\n"
                                 << "" << QStringList{};
        QTest::newRow("short version") << QStringList{"-v"} << 0 << "kestrova " KESTROVA_VERSION "\n"
                                       << "" << QStringList{};
    }

    void readsTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, warning);
        QFETCH(QStringList, paths);
        // The first element stands for the program's name, as in argv, and must not turn up among
        // the paths; the "nothing" row therefore reads a list of one element and expects none.
        arguments.prepend("kestrova");
        const CommandLine commandLine = ReadCommandLine(arguments);
        // An empty exitCode means that the program goes on to start; -1 stands for that, so that
        // one int column can hold both outcomes.
        QCOMPARE(commandLine.exitCode.value_or(-1), exitCode);
        QCOMPARE(commandLine.output, output);
        QCOMPARE(commandLine.warning, warning);
        QCOMPARE(commandLine.paths, paths);
    }

    void helpNamesEveryOption()
    {
        const CommandLine commandLine = ReadCommandLine({"kestrova", "--help"});
        QCOMPARE(commandLine.exitCode.value_or(-1), 0);
        for (const char* text : {"Usage: kestrova [options] [PATH...]", "--help", "--version", "PATH"})
            QVERIFY2(commandLine.output.contains(text), qPrintable(commandLine.output));
    }

    // Qt's own options go to Qt, as in every Qt program: the style and the
    // direction are Qt's, and neither they nor their values are taken as
    // files or reported.
    void qtOptionsGoToQt()
    {
        // The unchecked cast holds only because main below creates a ProgramApplication; under
        // QTEST_MAIN the instance would be of another type.
        const auto* application = static_cast<ProgramApplication*>(QCoreApplication::instance());
        const QString here = QDir::currentPath();
        // "-b.jpg" counts as a file because it comes after "--" in main's list, and "Fusion", the
        // value of -style, must not appear as a path.
        QCOMPARE(application->commandLine().paths, (QStringList{here + "/a.jpg", here + "/-b.jpg"}));
        QCOMPARE(application->commandLine().warning, QString());
        QVERIFY(!application->commandLine().exitCode);
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    }

    // --help and --version answer without a display.
    void answersWithoutADisplay()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: an inherited "offscreen" would let a program that opens
        // windows start without a display, and the test would prove nothing.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        for (const char* option : {"--version", "--help"}) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(KESTROVA_PROGRAM, {option});
            // This is false on a timeout as well as on a failed start, and the test then stops
            // before reading an exit code that would mean nothing.
            QVERIFY(program.waitForFinished(10000));
            QCOMPARE(program.exitCode(), 0);
            QVERIFY(
                program.readAllStandardOutput().startsWith(option == QString("--version") ? "kestrova " : "Usage: "));
        }
    }

    // Files as the file dialog adds them, folders as "Add from folder" scans
    // them, in the order given.
    void opensFilesAndFolders()
    {
        testkit::ProgramFixture program;
        const fs::path album = program.desktop.path() / "album";
        fs::create_directories(album / "sub");
        testkit::WriteBytes((album / "b.jpg").string(), testkit::EncodeFixture({31, 17}));
        testkit::WriteBytes((album / "a.JPG").string(), testkit::EncodeFixture({17, 31}));
        // The file in "sub" is missing from the expected rows below: a folder's own files are
        // added, not those of its subfolders.
        testkit::WriteBytes((album / "sub" / "deeper.jpg").string(), testkit::EncodeFixture({8, 8}));
        const QString single = program.writeJpeg("single.jpeg");

        OpenPaths(program.windows->Form1, {single, Q(album.string())});
        // The named file comes first because it was given first. Within the folder a.JPG precedes
        // b.jpg although it was written later, and its upper-case ending still counts as a JPEG's.
        QCOMPARE(program.rowNames(), (QStringList{"single.jpeg", "a.JPG", "b.jpg"}));
        QVERIFY(program.errors.isEmpty());
    }

    // Photos in the other formats are opened as JPEGs are, from a folder too.
    void opensPhotosInTheOtherFormats()
    {
        testkit::ProgramFixture program;
        const fs::path phone = program.desktop.path() / "phone";
        fs::create_directories(phone);
        testkit::FormatFixture fixture;
        testkit::WriteBytes((phone / "IMG_1.heic").string(), testkit::EncodeHeif(fixture));
        testkit::WriteBytes((phone / "scan.tiff").string(), testkit::EncodeTiff(fixture));
        testkit::WriteBytes(program.desktop.file("screen.png"), testkit::EncodePng(fixture));

        OpenPaths(program.windows->Form1, {Q(program.desktop.file("screen.png")), Q(phone.string())});
        QCOMPARE(program.rowNames(), (QStringList{"screen.png", "IMG_1.heic", "scan.tiff"}));
        QVERIFY(program.errors.isEmpty());
    }

    // "kestrova FILE...": every file that can be read is added, wherever the
    // ones that fail stand; those are reported together in one message.
    void addsEveryFileThatCanBeRead_data()
    {
        QTest::addColumn<QStringList>("names"); // "missing" and "broken" fail
        QTest::newRow("a broken file between good ones")
            << QStringList{"good1.jpg", "good2.jpg", "broken.jpg", "good3.jpg"};
        QTest::newRow("a missing file first") << QStringList{"missing.jpg", "good1.jpg", "good2.jpg"};
        QTest::newRow("two that fail") << QStringList{"broken.jpg", "good1.jpg", "missing.jpg", "good2.jpg"};
    }

    void addsEveryFileThatCanBeRead()
    {
        QFETCH(QStringList, names);
        testkit::ProgramFixture program;
        QStringList paths;
        QStringList good;
        QStringList failing;
        for (const QString& name : names) {
            // The start of the name decides what is on disk: "good" gets a valid JPEG, "broken"
            // three bytes that are no image, and "missing" nothing at all. "two that fail" thus
            // gives four paths, two good names and two failing paths.
            if (name.startsWith("good")) {
                paths << program.writeJpeg(name.toStdString());
                good << name;
                continue;
            }
            paths << Q(program.desktop.file(name.toStdString()));
            failing << paths.back();
            if (name.startsWith("broken"))
                testkit::WriteBytes(program.desktop.file(name.toStdString()), {'b', 'a', 'd'});
        }

        OpenPaths(program.windows->Form1, paths);
        QCOMPARE(program.rowNames(), good);
        // RecordedErrors adds one string per message shown, so a size of 1 proves that two
        // failures were reported together.
        QCOMPARE(program.errors.size(), 1);
        for (const QString& path : failing)
            QVERIFY2(program.errors[0].contains(path), qPrintable(program.errors[0]));
    }

    // "kestrova DIR": a file of the folder that cannot be read keeps none of
    // the others out; the ones that failed are reported together, and the
    // paths after the folder are still opened.
    void aFolderAddsEveryFileThatCanBeRead()
    {
        testkit::ProgramFixture program;
        const fs::path album = program.desktop.path() / "album";
        fs::create_directories(album);
        testkit::WriteBytes((album / "a.jpg").string(), testkit::EncodeFixture({31, 17}));
        // The name says JPEG but the content does not; 0x89 and 'P' (0x50) are the two bytes that
        // the expected message quotes.
        testkit::WriteBytes((album / "b.jpg").string(), {0x89, 'P', 'N', 'G', '\r', '\n'});
        testkit::WriteBytes((album / "c.jpg").string(), testkit::EncodeFixture({17, 31}));
        const QString after = program.writeJpeg("after.jpg");

        OpenPaths(program.windows->Form1, {Q(album.string()), after});
        QCOMPARE(program.rowNames(), (QStringList{"a.jpg", "c.jpg", "after.jpg"}));
        QCOMPARE(program.errors, QStringList{"1 file of \"" + Q(album.string()) + "\" could not be added\n" +
                                             "b.jpg: JPEG error #53 (Not a JPEG file: starts with 0x89 0x50)"});
    }
};

// The tests run in the program's own application object, started as
// `kestrova -style Fusion -reverse a.jpg -- -b.jpg` would start it.
int main(int argc, char** argv)
{
    // The application keeps referring to the argument count and array, so the strings, the
    // pointers into them and the count are locals declared before it and outlive it.
    std::vector<QByteArray> started{argv[0], "-style", "Fusion", "-reverse", "a.jpg", "--", "-b.jpg"};
    std::vector<char*> startedArgv;
    for (QByteArray& argument : started)
        startedArgv.push_back(argument.data());
    startedArgv.push_back(nullptr);
    // The count is taken from the strings, 7, and leaves out the closing null pointer that makes
    // startedArgv 8 long.
    int startedArgc = int(started.size());
    ProgramApplication application(startedArgc, startedArgv.data());
    application.setAttribute(Qt::AA_Use96Dpi, true);
    StartupTest test;
    // The test runner gets the real arguments, not the made-up ones, so choosing single tests on
    // the command line still works.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
