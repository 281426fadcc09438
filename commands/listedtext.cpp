/*
 * Appends a capped list of lines to a heading, one per line.
 */
#include "listedtext.h"

#include <QCoreApplication>

namespace kestrova {

QString ListedText(QString heading, const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size() && i < kLinesListed; ++i)
        heading += QLatin1Char('\n') + lines[i];
    // With 23 lines, 20 are listed and "and 3 more" follows; with exactly 20 nothing is added.
    if (lines.size() > kLinesListed)
        heading += QLatin1Char('\n') +
                   QCoreApplication::translate("ListedText", "and %1 more").arg(lines.size() - kLinesListed);
    return heading;
}

} // namespace kestrova
