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

QString MessageLines(const ErrorMessage& message)
{
    QString text = message.headline;
    for (const QString& line : message.details)
        text += QLatin1Char('\n') + line;
    return text;
}

ErrorMessage FileErrorMessage(const FileError& error)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(error.path()));
    ErrorMessage message{WindowWording(error.failure()), {}};
    // A message that names the file already needs no line for it.
    if (!message.headline.contains(path))
        message.details << path;
    const Failure& failure = error.failure();
    if (failure.kind == Failure::Kind::Codec && !failure.codecText.empty())
        message.details << QString::fromLocal8Bit(failure.codecText.c_str());
    return message;
}

void MessageBoxErrorReport::Show(const ErrorMessage& message)
{
    // The full stop belongs to the message's own line, not to a path under it.
    // (The box wraps a long path itself, anywhere if it must.)
    const QString text = MessageLines({WithFullStop(message.headline), message.details});
    ShowMessageBox(parent_, QMessageBox::Critical, QCoreApplication::applicationName(), text, false);
}

} // namespace kestrova
