#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

// At most this many lines are listed in one message, about a screenful; the
// rest are counted.
inline constexpr int kLinesListed = 20;

// `heading`, then a line for each of the first kLinesListed of `lines` and
// "and N more" for the others.
QString ListedText(QString heading, const QStringList& lines);

} // namespace kestrova
