#pragma once

#include "engine/resize.h"
#include "engine/rules/preset.h"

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
// and of the advanced options window hold them: the engine's choices as they
// are, and the windows' own (the size and quality buttons with their custom
// values, the suffix as typed, the file size switch, the output folder and
// what a batch does after a failure), which give the size, the quality, the
// file size limit, the suffix and the output folder. The windows call the
// setters on every change of a control and show the model's state after each
// change notice; a batch calls CurrentResizeOptions() once, as it starts, and
// a preview as it starts. Every start begins with the defaults below; nothing
// is stored.
//
// The setters and the getters belong to the window's thread; only
// CurrentResizeOptions() may also be called from another thread (a preview's
// worker), so it and the setters share a lock. Reads on the window's thread
// need none: nothing else writes.
class ResizeOptionModel {
public:
    // Called on the window's thread after the choices have changed.
    void setChangeNotice(std::function<void()> notice) { changed_ = std::move(notice); }

    // One of the engine's choices, as ResizeOptions names it; its size,
    // quality, maxKilobytes, suffix and outputFolder come from the setters below.
    template <class Value> void set(Value ResizeOptions::*field, const Value& value) { Set(options_.*field, value); }
    // The engine's choices as set.
    const ResizeOptions& choices() const { return options_; }

    // Exactly one choice of each group is selected at any time.
    void setSizeChoice(SizeChoice choice) { Set(sizeChoice_, choice); }
    void setQualityChoice(QualityChoice choice) { Set(qualityChoice_, choice); }
    // The main window's output mode, also while saving into a folder sets it aside.
    void setOutputMode(OutputMode mode) { set(&ResizeOptions::mode, mode); }
    // The custom size field's text as it stands, also while it is being typed;
    // it is read only when a size is needed (see CustomSizeFromText).
    void setCustomSizeText(const QString& text) { Set(customSizeText_, text); }
    // The custom quality slider's position, 0..25.
    void setCustomQualityPosition(int position) { Set(customQualityPosition_, position); }
    // The suffix exactly as typed; an empty text is allowed.
    void setSuffix(const QString& suffix) { Set(suffix_, suffix); }
    // The output folder group of the advanced options window: whether the
    // results go into `outputFolder` (named with the suffix, whatever the
    // output mode) instead of where the output mode puts them. The folder is
    // the one last chosen; with none chosen the switch changes nothing.
    void setSaveIntoFolder(bool intoFolder) { Set(saveIntoFolder_, intoFolder); }
    void setOutputFolder(const QString& folder) { Set(outputFolder_, folder); }
    // The failure group of the advanced options window.
    void setFailureChoice(FailureChoice choice) { Set(failureChoice_, choice); }
    // The file size group: at most so many KB when on, at the highest quality
    // that fits; the quality group is set aside meanwhile.
    void setFileSizeLimited(bool on) { Set(fileSizeLimited_, on); }
    void setMaxKilobytes(int kilobytes) { Set(maxKilobytes_, kilobytes); }

    // Sets the choices `preset` names, each as the windows hold it (a size of
    // 200, 400 or 600 is that button, another the custom size; a quality
    // likewise, on the slider's nearest step), with one change notice. Throws
    // Error for a value it cannot read, changing nothing.
    void applyPreset(const Preset& preset);
    // The choices as a preset keeps them, with the main window's output mode.
    ResizeOptions presetChoices() const;

    SizeChoice sizeChoice() const { return sizeChoice_; }
    QualityChoice qualityChoice() const { return qualityChoice_; }
    OutputMode outputMode() const { return options_.mode; }
    const QString& customSizeText() const { return customSizeText_; }
    int customQualityPosition() const { return customQualityPosition_; }
    const QString& suffix() const { return suffix_; }
    bool saveIntoFolder() const { return saveIntoFolder_; }
    const QString& outputFolder() const { return outputFolder_; }
    FailureChoice failureChoice() const { return failureChoice_; }
    bool fileSizeLimited() const { return fileSizeLimited_; }
    int maxKilobytes() const { return maxKilobytes_; }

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
    ResizeOptions options_;
    SizeChoice sizeChoice_ = SizeChoice::Size400;
    QualityChoice qualityChoice_ = QualityChoice::Normal;
    QString customSizeText_ = QStringLiteral("450");
    int customQualityPosition_ = 20;
    QString suffix_ = QStringLiteral("_small");
    bool saveIntoFolder_ = false;
    QString outputFolder_;
    FailureChoice failureChoice_ = FailureChoice::Stop;
    bool fileSizeLimited_ = false;
    int maxKilobytes_ = 500;
};

// The custom size field read as an integer: leading blanks are skipped, one '+'
// or '-' is allowed, and a "$", "x" or "0x" prefix (either letter case) makes
// the digits hexadecimal. Any other text, the empty text included, or a value
// beyond the int range, gives the field's minimum, 10. The range 10..4000 is
// not applied here: the field corrects its own text when it loses the focus.
int CustomSizeFromText(const QString& text);

// The name `options` give a sample photo, IMG_0042.jpg of 4000 x 3000 taken
// on 17 May 2024, the 7th of 120 in its batch: the live example under the
// file name field. A pattern that cannot name files gives its problem.
std::string ExampleFileName(const ResizeOptions& options);

// The text under the custom quality slider: 4 x position followed by "% quality".
QString QualityText(int position);

} // namespace kestrova
