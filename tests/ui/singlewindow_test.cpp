// One window for the program: a second `kestrova FILE...` hands its files to
// the window that is open and ends. Run on a private session bus
// (dbus-run-session), with the real program as the second process.
#include "app/singlewindow.h"
#include "support/fixtures.h"
#include "ui/program_fixture.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace kestrova;
using testkit::Q;

namespace {

const QString kName = QStringLiteral("org.kestrova.Kestrova");

// The real program, started as a file manager starts it.
class SecondProgram {
public:
    explicit SecondProgram(const QStringList& arguments, const QString& busAddress = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (!busAddress.isEmpty())
            environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        process.setProcessEnvironment(environment);
        process.start(KESTROVA_PROGRAM, arguments);
    }
    ~SecondProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool endedWell() const
    {
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
    QProcess process;
};

// Whether some process has opened a file since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool valid() const { return fd_ >= 0; }
    bool opened()
    {
        alignas(inotify_event) char events[4096];
        opened_ = opened_ || read(fd_, events, sizeof events) > 0;
        return opened_;
    }

private:
    int fd_;
    bool opened_ = false;
};

uint NameOwnerPid() { return QDBusConnection::sessionBus().interface()->servicePid(kName).value(); }

} // namespace

class SingleWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kName));
    }

    // Names a file manager hands over (spaces, quotes, a leading dash, a
    // newline, non-ASCII) reach the window as they are, in their order, and
    // the window comes up from the taskbar.
    void aSecondProgramAddsItsFilesToTheWindow()
    {
        testkit::ProgramFixture program;
        WindowService service(QDBusConnection::sessionBus());
        QCOMPARE(service.ClaimName(), WindowService::Claim::Owned);
        ServeWindow(service, program.windows->Form1);
        program.windows->Form1.showMinimized();
        const QStringList names{"holiday photo.jpg", "-dash.jpg", "it's \"quoted\".jpg", "two\nlines.jpg",
                                "Åsa #1 %20.jpg"};
        QStringList paths;
        for (const QString& name : names)
            paths << program.writeJpeg(name.toStdString());

        SecondProgram second(paths);
        QTRY_VERIFY_WITH_TIMEOUT(second.endedWell(), 20000);
        QTRY_COMPARE(program.rowNames(), names);
        QVERIFY(!program.windows->Form1.isMinimized());
        QVERIFY(program.errors.isEmpty());
    }

    // A file that cannot be read keeps none of the others out: the window
    // adds every other one and names the one that failed.
    void aFileThatFailsKeepsNoneOfTheOthersOut()
    {
        testkit::ProgramFixture program;
        WindowService service(QDBusConnection::sessionBus());
        QCOMPARE(service.ClaimName(), WindowService::Claim::Owned);
        ServeWindow(service, program.windows->Form1);
        const QString missing = Q(program.desktop.file("missing.jpg"));

        SecondProgram second({program.writeJpeg("first.jpg"), missing, program.writeJpeg("last.jpg")});
        QTRY_VERIFY_WITH_TIMEOUT(second.endedWell(), 20000);
        QTRY_COMPARE(program.errors.size(), 1);
        QCOMPARE(program.rowNames(), (QStringList{"first.jpg", "last.jpg"}));
        QVERIFY2(program.errors[0].contains(missing), qPrintable(program.errors[0]));
    }

    // Without files, a second start only brings the window up.
    void aSecondProgramWithoutFilesRaisesTheWindow()
    {
        testkit::ProgramFixture program;
        WindowService service(QDBusConnection::sessionBus());
        QCOMPARE(service.ClaimName(), WindowService::Claim::Owned);
        ServeWindow(service, program.windows->Form1);
        program.writeJpeg("kept.jpg");
        OpenPaths(program.windows->Form1, {Q(program.desktop.file("kept.jpg"))});
        program.windows->Form1.showMinimized();

        SecondProgram second({});
        QTRY_VERIFY_WITH_TIMEOUT(second.endedWell(), 20000);
        QTRY_VERIFY(!program.windows->Form1.isMinimized());
        QCOMPARE(program.rowNames(), QStringList{"kept.jpg"});
    }

    // The first real program takes the name and keeps it; the second hands
    // over and ends. A file that fails is reported by the window, so the
    // second program still ends well.
    void theFirstProgramKeepsTheName()
    {
        testkit::TempDir folder;
        SecondProgram first({});
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(kName), 20000);
        QCOMPARE(qint64(NameOwnerPid()), first.process.processId());

        SecondProgram second({Q(folder.file("missing.jpg"))});
        QTRY_VERIFY_WITH_TIMEOUT(second.endedWell(), 20000);
        QCOMPARE(first.process.state(), QProcess::Running);
        QCOMPARE(qint64(NameOwnerPid()), first.process.processId());
    }

    // Requests that come before the window serves wait for it.
    void requestsWaitForTheWindow()
    {
        WindowService service(QDBusConnection::sessionBus());
        QCOMPARE(service.ClaimName(), WindowService::Claim::Owned);
        QDBusMessage call =
            QDBusMessage::createMethodCall(kName, "/org/kestrova/Kestrova", "org.freedesktop.Application", "Open");
        call << QStringList{"file:///photos/a%20b.jpg", "https://example.org/c.jpg"} << QVariantMap{};
        QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
        QTRY_VERIFY(pending.isFinished());
        QVERIFY2(!pending.isError(), qPrintable(pending.error().message()));

        QList<QStringList> received;
        service.Serve([&](const QStringList& paths, const QVariantMap&) { received << paths; });
        QCOMPARE(received, QList<QStringList>{QStringList{"/photos/a b.jpg"}});
    }

    // With no session bus to reach, the program opens a window of its own
    // (it reads its photo and goes on running), as before; the window that
    // owns the name on the bus gets nothing.
    void withoutASessionBusAWindowOpens()
    {
        testkit::ProgramFixture program;
        WindowService service(QDBusConnection::sessionBus());
        QCOMPARE(service.ClaimName(), WindowService::Claim::Owned);
        ServeWindow(service, program.windows->Form1);
        const QString photo = program.writeJpeg("alone.jpg");
        OpenWatch watch(photo);
        QVERIFY(watch.valid());

        SecondProgram second({photo}, "unix:path=" + Q(program.desktop.file("no-bus")));
        QTRY_VERIFY_WITH_TIMEOUT(watch.opened(), 20000);
        QCOMPARE(second.process.state(), QProcess::Running);
        QVERIFY(program.rowNames().isEmpty());

        const QDBusConnection nowhere =
            QDBusConnection::connectToBus("unix:path=" + Q(program.desktop.file("no-bus")), "nowhere");
        WindowService alone(nowhere);
        QCOMPARE(alone.ClaimName(), WindowService::Claim::NoBus);
        QDBusConnection::disconnectFromBus("nowhere");
    }
};

QTEST_MAIN(SingleWindowTest)
#include "singlewindow_test.moc"
