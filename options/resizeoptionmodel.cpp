/*
 * Turns the state of the option controls into the engine's options and back.
 * CurrentResizeOptions() copies the engine's choices and lays the windows' own values over them,
 * while applyPreset() reads a preset into local copies and then takes them over together. Both
 * hold the model's mutex while they touch the members, because a batch or preview may read from
 * another thread. The free functions read the custom size text and make the sample file name and
 * the quality label.
 */
#include "resizeoptionmodel.h"

#include "engine/rules/namepattern.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace kestrova {

namespace {

constexpr int kCustomSizeMinimum = 10;

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// Reads sign, prefix and digits in that order, giving up with the minimum at the first character
// that does not fit. "$1C2" gives 1 x 256 + 12 x 16 + 2 = 450, while "12a" gives 10, since a
// letter is no decimal digit.
int CustomSizeFromText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    const auto isX = [&](qsizetype at) {
        return at < text.size() && (text[at] == QLatin1Char('x') || text[at] == QLatin1Char('X'));
    };
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (isX(i)) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') && isX(i + 1)) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "0x", is no number.
    if (i == text.size())
        return kCustomSizeMinimum;

    // Accumulated as a magnitude; the negative side holds one more than the positive.
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    // Checked after each digit, so it is at most 2^31 before the next step and 64 bits cannot
    // overflow, however long the text is.
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return kCustomSizeMinimum;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return kCustomSizeMinimum;
    }
    return int(negative ? -magnitude : magnitude);
}

QString QualityText(int position)
{
    return QCoreApplication::translate("ResizeOptionModel", "%1% quality").arg(4 * position);
}

namespace {

// The size and the quality of each button but the custom one.
constexpr std::pair<SizeChoice, int> kSizes[] = {
    {SizeChoice::Size200, 200}, {SizeChoice::Size400, 400}, {SizeChoice::Size600, 600}};
// The same table serves both directions: ValueOf reads a button's quality, ChoiceOf finds the
// button for a quality.
constexpr std::pair<QualityChoice, int> kQualities[] = {
    {QualityChoice::Low, 30}, {QualityChoice::Medium, 60}, {QualityChoice::Normal, 80}, {QualityChoice::High, 100}};

// The value of `choice`, or nullopt for the custom one.
template <class Choice, std::size_t N>
std::optional<int> ValueOf(const std::pair<Choice, int> (&values)[N], Choice choice)
{
    for (const auto& [button, value] : values)
        if (button == choice)
            return value;
    return std::nullopt;
}

// The button of `value`, or the custom one.
template <class Choice, std::size_t N> Choice ChoiceOf(const std::pair<Choice, int> (&values)[N], int value)
{
    for (const auto& [button, buttonValue] : values)
        if (buttonValue == value)
            return button;
    return Choice::Custom;
}

} // namespace

int ResizeOptionModel::newimagesize() const
{
    return ValueOf(kSizes, sizeChoice_).value_or(CustomSizeFromText(customSizeText_));
}

int ResizeOptionModel::quality() const
{
    return ValueOf(kQualities, qualityChoice_).value_or(4 * customQualityPosition_);
}

ResizeOptions ResizeOptionModel::CurrentResizeOptions() const
{
    // newimagesize() and quality() run under this lock and must not take it themselves: the mutex
    // is not recursive.
    const std::lock_guard<std::mutex> lock(mutex_);
    ResizeOptions options = options_;
    options.size = newimagesize();
    // The window's further sizes come after its own size.
    if (!options.sizes.empty()) {
        // The own size goes first and appears once: 400 with further sizes 200, 400, 800 gives
        // 400, 200, 800. When nothing but the own size is left the list is emptied, and a longer
        // one is cut at kMostSizes.
        options.sizes.erase(std::remove(options.sizes.begin(), options.sizes.end(), options.size), options.sizes.end());
        options.sizes.insert(options.sizes.begin(), options.size);
        options.sizes.resize(options.sizes.size() == 1 ? 0 : std::min(options.sizes.size(), kMostSizes));
    }
    // With the quality chosen per photo, the ceiling of the choice.
    options.quality = options_.autoQuality != AutoQuality::Off ? 100 : quality();
    options.maxKilobytes = fileSizeLimited_ ? maxKilobytes_ : 0;
    // While the file size is limited, the limit chooses the quality.
    options.qualityAsked = !fileSizeLimited_;
    options.suffix = QFile::encodeName(suffix_).toStdString();
    options.outputFolder.clear();
    // A chosen folder overrides the output mode in this copy only; options_ keeps the user's mode.
    // Without a folder the switch has no effect.
    if (saveIntoFolder_ && !outputFolder_.isEmpty()) {
        options.mode = OutputMode::WithSuffix;
        options.outputFolder = QFile::encodeName(outputFolder_).toStdString();
        if (options.outputFolder.back() != '/')
            options.outputFolder += '/';
    }
    return options;
}

// A problem with the pattern is returned in place of the name, so the caller shows either text the
// same way. An empty pattern means the plain name plus suffix.
std::string ExampleFileName(const ResizeOptions& options)
{
    const std::string pattern = NamePatternOf(options);
    if (std::string problem = NamePatternProblem(pattern); !problem.empty())
        return problem;
    NameFacts facts;
    facts.name = "IMG_0042";
    if (pattern.empty())
        return facts.name + options.suffix + ".jpg";
    facts.size = options.size;
    facts.place = 7;
    facts.places = 120;
    const TargetSize target = TargetSizeFor(4000, 3000, options.size, options.sizing);
    facts.width = target.width;
    facts.height = target.height;
    facts.quality = options.quality;
    facts.date = "2024-05-17";
    return ExpandNamePattern(pattern, facts) + ".jpg";
}

ResizeOptions ResizeOptionModel::presetChoices() const
{
    ResizeOptions choices = CurrentResizeOptions();
    // Saving into a folder has changed the mode in the copy, so the mode the user selected is put
    // back.
    choices.mode = options_.mode;
    return choices;
}

void ResizeOptionModel::applyPreset(const Preset& preset)
{
    // Nothing is kept before every value is read.
    ResizeOptions chosen = options_;
    // Local copies, so that an entry that throws halfway through the preset leaves the model as it
    // was.
    SizeChoice sizeChoice = sizeChoice_;
    QString customSizeText = customSizeText_;
    QualityChoice qualityChoice = qualityChoice_;
    int customQualityPosition = customQualityPosition_;
    QString suffix = suffix_;
    bool fileSizeLimited = fileSizeLimited_;
    int maxKilobytes = maxKilobytes_;
    for (const PresetEntry& entry : preset.entries) {
        ApplyPresetEntry(entry, chosen);
        if (entry.key == "size") {
            // 400 selects its button and leaves the custom text alone; 450 selects the custom
            // button and writes "450" into its field.
            sizeChoice = ChoiceOf(kSizes, chosen.size);
            if (sizeChoice == SizeChoice::Custom)
                customSizeText = QString::number(chosen.size);
        } else if (entry.key == "quality" && chosen.autoQuality == AutoQuality::Off) {
            // Skipped while the quality is chosen per photo, as judged from the entries read so
            // far. A quality of 85 has no button: 85 / 4 is 21.25, so the slider goes to 21, which
            // stands for 84.
            qualityChoice = ChoiceOf(kQualities, chosen.quality);
            // The slider moves in steps of 4: the nearest step.
            if (qualityChoice == QualityChoice::Custom)
                customQualityPosition = int(std::lround(chosen.quality / 4.0));
        } else if (entry.key == "max-kb") {
            // A limit of 0 switches the limit off but keeps the last number for when it is
            // switched on again.
            if (chosen.maxKilobytes > 0)
                maxKilobytes = chosen.maxKilobytes;
            fileSizeLimited = chosen.maxKilobytes > 0;
        } else if (entry.key == "suffix") {
            suffix = QFile::decodeName(QByteArray::fromStdString(chosen.suffix));
        }
    }
    // The window keeps the further sizes; its own size is made first anyway.
    chosen.sizes.erase(std::remove(chosen.sizes.begin(), chosen.sizes.end(), chosen.size), chosen.sizes.end());
    {
        // One lock around all the assignments, so another thread sees the old choices or the new
        // ones, never a mixture.
        const std::lock_guard<std::mutex> lock(mutex_);
        options_ = chosen;
        sizeChoice_ = sizeChoice;
        customSizeText_ = customSizeText;
        qualityChoice_ = qualityChoice;
        customQualityPosition_ = customQualityPosition;
        suffix_ = suffix;
        fileSizeLimited_ = fileSizeLimited;
        maxKilobytes_ = maxKilobytes;
    }
    // Called after the lock is released: a listener that asks for CurrentResizeOptions() would
    // otherwise deadlock.
    if (changed_)
        changed_();
}

} // namespace kestrova
