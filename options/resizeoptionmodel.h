#pragma once

#include "engine/resize.h"

#include <QString>

#include <functional>
#include <mutex>
#include <utility>

namespace kestrova {

// The size group of the main window, in the order the choices are examined.
enum class SizeChoice { Size200, Size400, Size600, Custom };

// The quality group of the main window, in the order the choices are examined.
enum class QualityChoice { Low, Medium, Normal, High, Custom };

// What a batch does when a file fails: stop there, or skip it and go on with
// the others.
enum class FailureChoice { Stop, GoOn };

// The user's current resize choices, as the option controls of the main window
// and of the advanced options window hold them. The windows call the setters on
// every change of a control; a batch calls CurrentResizeOptions() once, as
// it starts, and a preview as it starts.
// Every start begins with the defaults below; nothing is stored.
//
// The setters and the getters belong to the window's thread; only
// CurrentResizeOptions() may also be called from another thread (a preview's
// worker), so it and the setters share a lock. Reads on the window's thread
// need none: nothing else writes.
class ResizeOptionModel {
public:
    // Called on the window's thread after a setter has changed a value.
    void setChangeNotice(std::function<void()> notice) { changed_ = std::move(notice); }

    // Exactly one choice of each group is selected at any time.
    void setSizeChoice(SizeChoice choice) { Set(sizeChoice_, choice); }
    void setQualityChoice(QualityChoice choice) { Set(qualityChoice_, choice); }
    void setOutputMode(OutputMode mode) { Set(outputMode_, mode); }
    // The custom size field's text as it stands, also while it is being typed;
    // it is read only when a size is needed (see CustomSizeFromText).
    void setCustomSizeText(const QString& text) { Set(customSizeText_, text); }
    // The custom quality slider's position, 0..25.
    void setCustomQualityPosition(int position) { Set(customQualityPosition_, position); }
    // The suffix exactly as typed; an empty text is allowed.
    void setSuffix(const QString& suffix) { Set(suffix_, suffix); }
    // The resampling group of the advanced options window.
    void setResampleFilter(ResampleFilter filter) { Set(filter_, filter); }
    // The photo information group of the advanced options window.
    void setUpright(bool upright) { Set(upright_, upright); }
    void setMetadataMode(MetadataMode mode) { Set(metadataMode_, mode); }
    // The output folder group of the advanced options window: whether the
    // results go into `outputFolder` (named with the suffix, whatever the
    // output mode) instead of where the output mode puts them. The folder is
    // the one last chosen; with none chosen the switch changes nothing.
    void setSaveIntoFolder(bool intoFolder) { Set(saveIntoFolder_, intoFolder); }
    void setOutputFolder(const QString& folder) { Set(outputFolder_, folder); }
    // The failure group of the advanced options window.
    void setFailureChoice(FailureChoice choice) { Set(failureChoice_, choice); }
    // The size group of the advanced options window: what the main window's
    // size measures, or the box, percentage or megapixels that set it instead.
    void setSizeRule(SizeRule rule) { Set(sizing_.rule, rule); }
    void setBoxWidth(int width) { Set(sizing_.boxWidth, width); }
    void setBoxHeight(int height) { Set(sizing_.boxHeight, height); }
    void setPercent(double percent) { Set(sizing_.percent, percent); }
    void setMegapixels(double megapixels) { Set(sizing_.megapixels, megapixels); }
    void setNoEnlarge(bool on) { Set(sizing_.noEnlarge, on); }
    void setNeverBigger(bool on) { Set(neverBigger_, on); }
    // The file size group: at most so many KB when on, trying qualities down to the lowest.
    void setFileSizeLimited(bool on) { Set(fileSizeLimited_, on); }
    void setMaxKilobytes(int kilobytes) { Set(maxKilobytes_, kilobytes); }
    void setMinQuality(int quality) { Set(minQuality_, quality); }
    // The encoding group: quality chosen per photo (Off: the main window's),
    // optimised coding, chroma, and the fine filter's linear light and sharpening.
    void setAutoQuality(AutoQuality level) { Set(autoQuality_, level); }
    void setOptimize(bool on) { Set(optimize_, on); }
    void setChroma(ChromaMode mode) { Set(chroma_, mode); }
    void setLinearLight(bool on) { Set(linearLight_, on); }
    void setSharpening(Sharpening level) { Set(sharpening_, level); }

    SizeChoice sizeChoice() const { return sizeChoice_; }
    QualityChoice qualityChoice() const { return qualityChoice_; }
    OutputMode outputMode() const { return outputMode_; }
    const QString& customSizeText() const { return customSizeText_; }
    int customQualityPosition() const { return customQualityPosition_; }
    const QString& suffix() const { return suffix_; }
    ResampleFilter resampleFilter() const { return filter_; }
    bool upright() const { return upright_; }
    MetadataMode metadataMode() const { return metadataMode_; }
    bool saveIntoFolder() const { return saveIntoFolder_; }
    const QString& outputFolder() const { return outputFolder_; }
    FailureChoice failureChoice() const { return failureChoice_; }
    const SizeRequest& sizing() const { return sizing_; }
    bool neverBigger() const { return neverBigger_; }
    bool fileSizeLimited() const { return fileSizeLimited_; }
    int maxKilobytes() const { return maxKilobytes_; }
    int minQuality() const { return minQuality_; }
    AutoQuality autoQuality() const { return autoQuality_; }

    // The target length of the shorter side: 200, 400 or 600, or the custom
    // size read from its field's text.
    int newimagesize() const;
    // The JPEG quality of the chosen preset, or 4 x the custom position.
    int quality() const;
    // A fresh value for the engine from the current choices.
    ResizeOptions CurrentResizeOptions() const;

private:
    template <class Value> void Set(Value& field, const Value& value)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (field == value)
                return;
            field = value;
        }
        if (changed_)
            changed_();
    }

    mutable std::mutex mutex_;
    std::function<void()> changed_;
    SizeChoice sizeChoice_ = SizeChoice::Size400;
    QualityChoice qualityChoice_ = QualityChoice::Normal;
    OutputMode outputMode_ = OutputMode::WithSuffix;
    QString customSizeText_ = QStringLiteral("450");
    int customQualityPosition_ = 20;
    QString suffix_ = QStringLiteral("_small");
    ResampleFilter filter_ = ResampleFilter::Bilinear;
    bool upright_ = false;
    MetadataMode metadataMode_ = MetadataMode::None;
    bool saveIntoFolder_ = false;
    QString outputFolder_;
    FailureChoice failureChoice_ = FailureChoice::Stop;
    SizeRequest sizing_;
    bool neverBigger_ = false;
    bool fileSizeLimited_ = false;
    int maxKilobytes_ = 500;
    int minQuality_ = 30;
    AutoQuality autoQuality_ = AutoQuality::Off;
    bool optimize_ = false;
    ChromaMode chroma_ = ChromaMode::Half;
    bool linearLight_ = false;
    Sharpening sharpening_ = Sharpening::Off;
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
