#include "singlewindow.h"

#include "app/startup.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace kestrova {

namespace {

const QString kName = QStringLiteral(KESTROVA_APP_ID);
// The object path D-Bus activation derives from the name: its dots become slashes.
const QString kPath = QStringLiteral("/org/kestrova/Kestrova");
const QString kInterface = QStringLiteral("org.freedesktop.Application");

// The tokens that let the window come to the front (a launcher's activation
// on Wayland, startup notification on X11), under the keys desktops send them.
QVariantMap PlatformData()
{
    QVariantMap data;
    const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!activationToken.isEmpty())
        data.insert(QStringLiteral("activation-token"), activationToken);
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), startupId);
    return data;
}

} // namespace

WindowService::WindowService(QDBusConnection bus) : bus_(std::move(bus))
{
    new ApplicationInterface(*this); // owned by this object, as Qt's adaptors are
}

WindowService::~WindowService()
{
    if (owned_) {
        bus_.unregisterService(kName);
        bus_.unregisterObject(kPath);
    }
}

WindowService::Claim WindowService::ClaimName()
{
    if (!bus_.isConnected())
        return Claim::NoBus;
    // The object answers before the name is taken, so that no request finds
    // the name without it; requests wait in the queue of this thread until the
    // window serves them.
    if (!bus_.registerObject(kPath, this, QDBusConnection::ExportAdaptors))
        return Claim::NoBus;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
        kName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        owned_ = true;
        return Claim::Owned;
    }
    bus_.unregisterObject(kPath);
    return reply.isValid() ? Claim::OtherOwner : Claim::NoBus;
}

void WindowService::Serve(Receiver receiver)
{
    receiver_ = std::move(receiver);
    for (const Waiting& request : std::exchange(waiting_, {}))
        receiver_(request.paths, request.platformData);
}

void WindowService::Request(const QStringList& paths, const QVariantMap& platformData)
{
    if (receiver_)
        receiver_(paths, platformData);
    else
        waiting_.append({paths, platformData});
}

ApplicationInterface::ApplicationInterface(WindowService& service) : QDBusAbstractAdaptor(&service), service_(service)
{
}

void ApplicationInterface::Activate(const QVariantMap& platformData) { service_.Request({}, platformData); }

void ApplicationInterface::Open(const QStringList& uris, const QVariantMap& platformData)
{
    // Only local files can be resized; other addresses are left out.
    QStringList paths;
    for (const QString& uri : uris) {
        QUrl url(uri);
        if (url.host() == QLatin1String("localhost"))
            url.setHost(QString());
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    service_.Request(paths, platformData);
}

void ApplicationInterface::ActivateAction(const QString&, const QVariantList&, const QVariantMap& platformData)
{
    // The program names no actions; the window comes up all the same.
    service_.Request({}, platformData);
}

bool OpenInRunningWindow(const QDBusConnection& bus, const QStringList& paths)
{
    QDBusMessage call;
    if (paths.isEmpty()) {
        call = QDBusMessage::createMethodCall(kName, kPath, kInterface, QStringLiteral("Activate"));
        call << PlatformData();
    } else {
        QStringList uris;
        for (const QString& path : paths)
            uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        call = QDBusMessage::createMethodCall(kName, kPath, kInterface, QStringLiteral("Open"));
        call << uris << PlatformData();
    }
    return bus.call(call).type() == QDBusMessage::ReplyMessage;
}

void ServeWindow(WindowService& service, TForm1& window)
{
    service.Serve([&window](const QStringList& paths, const QVariantMap& platformData) {
        RaiseWindow(window, platformData);
        QTimer::singleShot(0, &window, [&window, paths] { OpenPaths(window, paths); });
    });
}

void RaiseWindow(QWidget& window, const QVariantMap& platformData)
{
    // Qt's Wayland windows read the launcher's token when they ask to be
    // activated; without one the compositor may only mark the window.
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace kestrova
