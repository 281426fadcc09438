#pragma once

#include "engine/rules/preset.h"
#include "ui/toolwindow.h"

#include <QString>

class QRadioButton;

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ui {
class TForm2;
}

namespace kestrova {

class TForm1;
class TForm3;

// The advanced options window: the custom size, the custom quality, the
// switch that keeps the program's windows above all others, the choice of
// resampling filter, what the output keeps of each photo's own information,
// how the result's size is chosen and how large its file may be, the output
// folder and what a batch does when a photo fails, and the presets that keep
// these choices (and the main window's) under a name. Closing it only
// hides it; its values last for the run and reach the main window's option
// model whether the window is open or not.
class TForm2 : public ToolWindow {
    Q_OBJECT

public:
    // The stay-on-top switch reaches `mainWindow`, this window and `folderBrowser`.
    TForm2(TForm1& mainWindow, TForm3& folderBrowser);
    ~TForm2() override;

    Ui::TForm2& ui() { return *ui_; }

    // Replaceable for tests: the folder dialog, given the folder shown (or
    // ""); nullopt when cancelled.
    using FolderChooser = std::function<std::optional<QString>(const QString& current)>;
    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }
    // Replaceable for tests: the question for a preset's name, given the name
    // shown (nullopt when cancelled), and the one before a preset of that name
    // is replaced (true: replace it).
    using PresetNameAsker = std::function<std::optional<QString>(const QString& shown)>;
    using ReplaceQuestion = std::function<bool(const QString& name)>;
    void setPresetNameAsker(PresetNameAsker asker) { askPresetName_ = std::move(asker); }
    void setReplaceQuestion(ReplaceQuestion question) { confirmReplace_ = std::move(question); }

    // The handlers of the controls.
    void SpinEdit1Change();
    void TrackBar1Change();
    void CheckBox1Click();
    void SpeedButton1Click();
    // Either button of the resampling group.
    void RadioButton1Click();
    void CheckBox2Click();
    void MetadataChoiceClick();
    // The output folder group: the switch, and the button that chooses the folder.
    void SaveIntoFolderClick();
    void ChooseFolderClick();
    // Either button of the failure group.
    void FailureChoiceClick();
    // The size group: any of its buttons, boxes and switches.
    void SizeChoiceChange();
    // The file size group.
    void FileSizeChange();
    // The encoding group.
    void EncodingChange();
    // The presets group: a preset picked from the list, and the button that saves one.
    void PresetChosen(int index);
    void SavePresetClick();
    // The preset's name stays shown while the choices are the preset's.
    void ShowPresetName();
    // Lists the presets of the presets folder; the one shown stays shown while it is there.
    void FillPresetList();

protected:
    // The list is read afresh each time the window is shown.
    void showEvent(QShowEvent* event) override;

private:
    template <class Body> void Guard(Body&& body);
    // Runs an option control's handler, which passes its value to the option
    // model; not while the controls are being set to show the model.
    template <class Body> void Change(Body&& body);
    // Sets the option controls to show the option model's choices.
    void ShowOptions();
    // The live example under the file name field.
    void ShowNameExample();
    // The radio buttons of the size rules and of the photo information kept, with what each chooses.
    std::vector<std::pair<QRadioButton*, SizeRule>> SizeRuleButtons() const;
    // The size rule whose button is selected.
    SizeRule ChosenSizeRule() const;
    // Enables each option control that may change now: none while a batch
    // runs, and a number only while its choice is selected.
    void EnableControls();
    std::vector<std::pair<QRadioButton*, MetadataMode>> MetadataButtons() const;

    std::unique_ptr<Ui::TForm2> ui_;
    TForm1& mainWindow_;
    TForm3& folderBrowser_;
    FolderChooser chooseFolder_;
    PresetNameAsker askPresetName_;
    ReplaceQuestion confirmReplace_;
    bool batchRunning_ = false;
    bool showingOptions_ = false;
    // The choices of the preset shown by name, as it was applied or saved; empty for none.
    std::vector<std::pair<std::string, std::string>> presetShown_;
    QString lastPresetName_; // the preset last applied or saved
    bool writingOptions_ = false;
};

} // namespace kestrova
