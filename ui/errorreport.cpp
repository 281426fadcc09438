#include "errorreport.h"

#include "qtcommandhooks.h"

#include <QCoreApplication>

namespace kestrova {

QString WithFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void MessageBoxErrorReport::Show(const QString& message)
{
    ShowMessageBox(parent_, QMessageBox::Critical, QCoreApplication::applicationName(), WithFullStop(message), false);
}

} // namespace kestrova
