#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace kestrova {

class TForm1;

// The program's one window on the session bus, as desktop programs keep it: the
// first process owns the well-known name and answers the freedesktop
// Application interface (Open, Activate); a later `kestrova FILE...` hands its
// files to it and ends. The desktop entry's D-Bus activation starts the first.
class WindowService : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        Owned,      // this process now answers for the program
        OtherOwner, // another process does: hand it the files
        NoBus,      // no session bus (or it refused): a window of its own
    };
    // What the window does with a request: open these paths (none: only raise).
    using Receiver = std::function<void(const QStringList& paths, const QVariantMap& platformData)>;

    explicit WindowService(QDBusConnection bus);
    ~WindowService() override;
    WindowService(const WindowService&) = delete;
    WindowService& operator=(const WindowService&) = delete;

    // Answers on the bus and takes the name. Requests that come before
    // `Serve` wait for it.
    Claim ClaimName();
    // From now on requests reach `receiver` (first the ones that waited).
    void Serve(Receiver receiver);

    // Called by the bus interface.
    void Request(const QStringList& paths, const QVariantMap& platformData);

private:
    QDBusConnection bus_;
    bool owned_ = false;
    Receiver receiver_;
    struct Waiting {
        QStringList paths;
        QVariantMap platformData;
    };
    QList<Waiting> waiting_;
};

// org.freedesktop.Application, as the desktop's launcher and a second
// `kestrova` call it.
class ApplicationInterface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationInterface(WindowService& service);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    WindowService& service_;
};

// Hands `paths` (absolute; none: only raise the window) to the process that
// owns the program's name on `bus`. Returns whether it took them.
bool OpenInRunningWindow(const QDBusConnection& bus, const QStringList& paths);

// Lets `service` hand its requests to `window`: the files are opened as the
// command line's are, once the request has been answered (a failing file is
// reported in a dialog that waits for the user), and the window comes up.
void ServeWindow(WindowService& service, TForm1& window);

// Brings `window` up from the taskbar and to the front.
void RaiseWindow(QWidget& window, const QVariantMap& platformData);

} // namespace kestrova
