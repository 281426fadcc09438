#pragma once

#include "engine/resize.h"

#include <QString>

namespace kestrova {

// The size group of the main window, in the order the choices are examined.
enum class SizeChoice { Size200, Size400, Size600, Custom };

// The quality group of the main window, in the order the choices are examined.
enum class QualityChoice { Low, Medium, Normal, High, Custom };

// The user's current resize choices, as the option controls of the main window
// and of the advanced options window hold them. The windows call the setters on
// every change of a control; the commands call CurrentResizeOptions() before
// every file, so a change made during a batch applies to the files after it.
// Every start begins with the defaults below; nothing is stored.
class ResizeOptionModel {
public:
    // Exactly one choice of each group is selected at any time.
    void setSizeChoice(SizeChoice choice) { sizeChoice_ = choice; }
    void setQualityChoice(QualityChoice choice) { qualityChoice_ = choice; }
    void setOutputMode(OutputMode mode) { outputMode_ = mode; }
    // The custom size field's text as it stands, also while it is being typed;
    // it is read only when a size is needed (see CustomSizeFromText).
    void setCustomSizeText(const QString& text) { customSizeText_ = text; }
    // The custom quality slider's position, 0..25.
    void setCustomQualityPosition(int position) { customQualityPosition_ = position; }
    // The suffix exactly as typed; an empty text is allowed.
    void setSuffix(const QString& suffix) { suffix_ = suffix; }
    // The resampling group of the advanced options window.
    void setResampleFilter(ResampleFilter filter) { filter_ = filter; }
    // The photo information group of the advanced options window.
    void setUpright(bool upright) { upright_ = upright; }
    void setMetadataMode(MetadataMode mode) { metadataMode_ = mode; }

    SizeChoice sizeChoice() const { return sizeChoice_; }
    QualityChoice qualityChoice() const { return qualityChoice_; }
    OutputMode outputMode() const { return outputMode_; }
    const QString& customSizeText() const { return customSizeText_; }
    int customQualityPosition() const { return customQualityPosition_; }
    const QString& suffix() const { return suffix_; }
    ResampleFilter resampleFilter() const { return filter_; }
    bool upright() const { return upright_; }
    MetadataMode metadataMode() const { return metadataMode_; }

    // The target length of the shorter side: 200, 400 or 600, or the custom
    // size read from its field's text.
    int newimagesize() const;
    // The JPEG quality of the chosen preset, or 4 x the custom position.
    int quality() const;
    // A fresh value for the engine from the current choices.
    ResizeOptions CurrentResizeOptions() const;

private:
    SizeChoice sizeChoice_ = SizeChoice::Size400;
    QualityChoice qualityChoice_ = QualityChoice::Normal;
    OutputMode outputMode_ = OutputMode::WithSuffix;
    QString customSizeText_ = QStringLiteral("450");
    int customQualityPosition_ = 20;
    QString suffix_ = QStringLiteral("_small");
    ResampleFilter filter_ = ResampleFilter::Bilinear;
    bool upright_ = false;
    MetadataMode metadataMode_ = MetadataMode::None;
};

// The custom size field read as an integer: leading blanks are skipped, one '+'
// or '-' is allowed, and a "$", "x" or "0x" prefix (either letter case) makes
// the digits hexadecimal. Any other text, the empty text included, or a value
// beyond the int range, gives the field's minimum, 10. The range 10..4000 is
// not applied here: the field corrects its own text when it loses the focus.
int CustomSizeFromText(const QString& text);

// The text under the custom quality slider: 4 x position followed by "% quality".
QString QualityText(int position);

} // namespace kestrova
