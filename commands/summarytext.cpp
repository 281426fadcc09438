/*
 * Turns a set of resize options into the translated phrases the window shows for them. line()
 * joins the results of size(), quality() and destination() into one summary, and wentTo() words
 * the destination again as a full sentence. The three group functions decide which title stands in
 * for a group's own and whether that group's choices are set aside. Nothing is stored between
 * calls: the functions work from their arguments and the application's current translation and
 * locale.
 */
#include "summarytext.h"

#include "engine/files/paths.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

namespace kestrova {

namespace {

// The separator between the line's parts.
const QString kBetweenParts = QStringLiteral(" \u00b7 ");

// Paths and the suffix are held as file system bytes, so they go through Qt's file name decoding
// to become text.
QString Decoded(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

// A folder wins over the mode: destination() and wentTo() ask this before they look at Overwrite.
bool IntoFolder(const ResizeOptions& options) { return !options.outputFolder.empty(); }

// A percentage or a count of megapixels as the user's language writes it: "12.5", "12,5".
QString Number(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Six significant digits without trailing zeros: 50.0 gives "50", and a third of 100 gives
    // "33.3333". Without the option above, 1234.5 would read "1,234.5" in English.
    return locale.toString(value, 'g', 6);
}

} // namespace

QString SummaryText::line(const ResizeOptions& options, const QString& home)
{
    return QStringList{size(options), quality(options), destination(options, home)}.join(kBetweenParts);
}

QString SummaryText::size(const ResizeOptions& options)
{
    const SizeRequest& sizing = options.sizing;
    switch (sizing.rule) {
    case SizeRule::ShorterSide:
        return tr("Shorter side %1 px").arg(options.size);
    case SizeRule::LongerSide:
        return tr("Longer side %1 px").arg(options.size);
    case SizeRule::Width:
        return tr("Width %1 px").arg(options.size);
    case SizeRule::Height:
        return tr("Height %1 px").arg(options.size);
    case SizeRule::Box:
        // Both box rules use the same two sides; `fill` alone decides between an exact, cropped
        // size and an upper bound.
        if (sizing.fill)
            return tr("Exactly %1 x %2 px, cropped").arg(sizing.boxWidth).arg(sizing.boxHeight);
        return tr("Within %1 x %2 px").arg(sizing.boxWidth).arg(sizing.boxHeight);
    case SizeRule::Percent:
        return tr("Percentage %1 %").arg(Number(sizing.percent));
    case SizeRule::Megapixels:
        return tr("At most %1 megapixels").arg(Number(sizing.megapixels));
    }
    return {};
}

QString SummaryText::quality(const ResizeOptions& options)
{
    // A file size limit takes the place of the quality figure but joins the automatic choice. With
    // a limit of 500, Off gives "at most 500 KB", while any other setting gives "quality chosen
    // per photo · at most 500 KB".
    QStringList parts;
    if (options.autoQuality != AutoQuality::Off)
        parts << tr("quality chosen per photo");
    else if (options.maxKilobytes == 0)
        parts << tr("quality %1").arg(options.quality);
    if (options.maxKilobytes > 0)
        parts << tr("at most %1 KB").arg(options.maxKilobytes);
    return parts.join(kBetweenParts);
}

QString SummaryText::destination(const ResizeOptions& options, const QString& home)
{
    if (IntoFolder(options))
        return tr("into %1").arg(folderText(options.outputFolder, home));
    if (options.mode == OutputMode::Overwrite)
        return tr("overwrites the originals");
    return tr("beside each photo as NAME%1.jpg").arg(Decoded(options.suffix));
}

QString SummaryText::wentTo(const ResizeOptions& options, const QString& home)
{
    // The tests run in the same order as in destination(); keep the two in step, or the summary
    // and the completion box would name different places.
    if (IntoFolder(options))
        return tr("The images are in %1.").arg(folderText(options.outputFolder, home));
    if (options.mode == OutputMode::Overwrite)
        return tr("The images replaced their originals.");
    return tr("The images are beside each photo, named NAME%1.jpg.").arg(Decoded(options.suffix));
}

SummaryText::GroupTitle SummaryText::sizeGroup(const ResizeOptions& options)
{
    switch (options.sizing.rule) {
    case SizeRule::ShorterSide:
        return {};
    case SizeRule::LongerSide:
        // Not set aside: size() still reads options.size for this rule, the width and the height,
        // so the figure stays in force.
        return {tr("Longer side (advanced options)"), false};
    case SizeRule::Width:
        return {tr("Width (advanced options)"), false};
    case SizeRule::Height:
        return {tr("Height (advanced options)"), false};
    case SizeRule::Box:
    case SizeRule::Percent:
    case SizeRule::Megapixels:
        break;
    }
    // These rules bring their own figures and ignore options.size, hence set aside: 50 percent
    // gives "Percentage 50 % (advanced options)".
    return {tr("%1 (advanced options)").arg(size(options)), true};
}

SummaryText::GroupTitle SummaryText::qualityGroup(const ResizeOptions& options)
{
    if (options.autoQuality != AutoQuality::Off)
        return {tr("Quality chosen per photo (auto)"), true};
    // Without a quality asked for, the limit chooses it: the highest that fits.
    if (options.maxKilobytes > 0)
        return {tr("Quality chosen to fit %1 KB").arg(options.maxKilobytes), !options.qualityAsked};
    return {};
}

SummaryText::GroupTitle SummaryText::outputGroup(const ResizeOptions& options, const QString& home)
{
    if (!IntoFolder(options))
        return {};
    // The mode buttons stay a way back from the folder.
    return {tr("Saved into %1").arg(folderText(options.outputFolder, home)), false};
}

QString SummaryText::folderText(const std::string& folder, const QString& home)
{
    const QString path = Decoded(WithoutTrailingSlash(folder));
    // An empty home or "/" would leave an empty prefix, and every absolute path would then be
    // shown under "~".
    if (!home.isEmpty() && home != QStringLiteral("/")) {
        const QString homeFolder = home.endsWith(QLatin1Char('/')) ? home.chopped(1) : home;
        if (path == homeFolder)
            return QStringLiteral("~");
        // The added '/' makes the match end at a folder's name: with home "/home/u", "/home/u/Web"
        // becomes "~/Web" but "/home/u2" stays whole.
        if (path.startsWith(homeFolder + QLatin1Char('/')))
            return QStringLiteral("~") + path.mid(homeFolder.size());
    }
    return path;
}

} // namespace kestrova
