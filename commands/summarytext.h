#pragma once

#include "engine/rules/jobs.h"

#include <QCoreApplication>
#include <QString>

namespace kestrova {

// The window's words for what a batch with a set of options does: the line
// beside "Resize", the titles of the main window's option groups while a rule
// of the advanced options is in force over them, and where the files went.
// `options` is the value a batch would take (ResizeOptionModel's
// CurrentResizeOptions()); `home` is the user's home folder, shown as "~".
class SummaryText {
    Q_DECLARE_TR_FUNCTIONS(SummaryText)

public:
    // "Shorter side 400 px · quality 80 · beside each photo as NAME_small.jpg".
    static QString line(const ResizeOptions& options, const QString& home);

    // The size rule: "Shorter side 400 px", "Percentage 50 %", "Within 1920 x 1080 px".
    static QString size(const ResizeOptions& options);
    // The quality: "quality 80", "quality chosen per photo", "at most 500 KB".
    static QString quality(const ResizeOptions& options);
    // Where the results go: "beside each photo as NAME_small.jpg", "into ~/Web",
    // "overwrites the originals".
    static QString destination(const ResizeOptions& options, const QString& home);
    // The completion box's sentence on where the files went.
    static QString wentTo(const ResizeOptions& options, const QString& home);

    // A group title saying which rule is in force instead of the group's own
    // choices, and whether it sets those choices aside.
    struct GroupTitle {
        QString text; // empty: the group's own title
        bool setAside = false;
    };
    // The size group: a rule other than the shorter side's.
    static GroupTitle sizeGroup(const ResizeOptions& options);
    // The quality group: the quality chosen per photo, or to fit a file size.
    static GroupTitle qualityGroup(const ResizeOptions& options);
    // The output group: "Saved into ~/Web" while the results go into a folder;
    // its buttons stay, a click on one leaving the folder.
    static GroupTitle outputGroup(const ResizeOptions& options, const QString& home);

    // `folder` (a file system path, '/' at its end or not) as the user reads
    // it, the home folder as "~".
    static QString folderText(const std::string& folder, const QString& home);
};

} // namespace kestrova
