#include "listedtext.h"

namespace kestrova {

QString ListedText(QString heading, const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size() && i < kLinesListed; ++i)
        heading += QLatin1Char('\n') + lines[i];
    if (lines.size() > kLinesListed)
        heading += QStringLiteral("\nand %1 more").arg(lines.size() - kLinesListed);
    return heading;
}

} // namespace kestrova
