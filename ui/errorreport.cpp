#include "errorreport.h"

#include "qtcommandhooks.h"

#include <QCoreApplication>
#include <QFile>

namespace kestrova {

QString WithFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString FileErrorText(const FileError& error)
{
    QString text = QString::fromLocal8Bit(error.what()) + QLatin1Char('\n') +
                   QFile::decodeName(QByteArray::fromStdString(error.path()));
    if (!error.detail().empty())
        text += QLatin1Char('\n') + QString::fromLocal8Bit(error.detail().c_str());
    return text;
}

void MessageBoxErrorReport::Show(const QString& message)
{
    // The full stop belongs to the message's own line, not to a path under it.
    // (The box wraps a long path itself, anywhere if it must.)
    const qsizetype end = message.indexOf(QLatin1Char('\n'));
    const QString text = WithFullStop(message.left(end)) + (end >= 0 ? message.mid(end) : QString());
    ShowMessageBox(parent_, QMessageBox::Critical, QCoreApplication::applicationName(), text, false);
}

} // namespace kestrova
