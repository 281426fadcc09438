#include "advanced.h"

#include "engine/rules/optiontable.h"
#include "ui/bimagefolder.h"
#include "ui/formarea.h"
#include "ui/formstyle.h"
#include "ui/placement.h"
#include "ui/qtcommandhooks.h"
#include "ui/unit1.h"
#include "ui_Advanced.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kestrova {

namespace {

// Turns the stay-on-top style of a window on or off. Changing a window's
// flags hides it, so a window that was on screen is shown again where it was.
void SetStayOnTop(QWidget& window, bool on)
{
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window.isVisible();
    const QPoint position = window.pos();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        window.move(position);
        window.show();
    }
}

// The choices of the lists "Auto quality", "Colour detail", "Sharpening" and
// the crop's "Keep", in their order.
constexpr AutoQuality kAutoQualityLevels[] = {AutoQuality::High, AutoQuality::Normal, AutoQuality::Small};
constexpr ChromaMode kChromaModes[] = {ChromaMode::Half, ChromaMode::Full, ChromaMode::Auto};
constexpr Sharpening kSharpenings[] = {Sharpening::Off, Sharpening::Light, Sharpening::Medium};
constexpr Gravity kGravities[] = {Gravity::Centre, Gravity::Attention};

// The choice a list shows, and the list's index of a choice.
template <class Value, std::size_t N> Value ChoiceAt(const Value (&choices)[N], const QComboBox& list)
{
    return choices[std::clamp(list.currentIndex(), 0, int(N) - 1)];
}
template <class Value, std::size_t N> int IndexOf(const Value (&choices)[N], Value value)
{
    const Value* found = std::find(std::begin(choices), std::end(choices), value);
    return found == std::end(choices) ? 0 : int(found - std::begin(choices));
}

} // namespace

std::vector<std::pair<QRadioButton*, SizeRule>> TForm2::SizeRuleButtons() const
{
    return {{ui_->RadioButton13, SizeRule::ShorterSide}, {ui_->RadioButton14, SizeRule::LongerSide},
            {ui_->RadioButton15, SizeRule::Width},       {ui_->RadioButton16, SizeRule::Height},
            {ui_->RadioButton17, SizeRule::Box},         {ui_->RadioButton18, SizeRule::Percent},
            {ui_->RadioButton19, SizeRule::Megapixels}};
}

std::vector<std::pair<QRadioButton*, MetadataMode>> TForm2::MetadataButtons() const
{
    return {{ui_->RadioButton10, MetadataMode::None},
            {ui_->RadioButton11, MetadataMode::NoLocation},
            {ui_->RadioButton12, MetadataMode::All}};
}

TForm2::TForm2(TForm1& mainWindow, TForm3& folderBrowser)
    : ToolWindow(&mainWindow), ui_(std::make_unique<Ui::TForm2>()), mainWindow_(mainWindow),
      folderBrowser_(folderBrowser)
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("Form2"));
    // A small tool window, above the others until the switch says otherwise.
    // Narrow enough to open beside the main window; on a screen too small for
    // it, it scrolls.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    FitTextWidths(this);
    // The colours go to the controls where they finally stand: moved under a
    // style sheet, a control takes the application's colours again.
    new FormArea(*this);
    ApplyWindowColour(this);
    MarkFocusedControls(this);
    CentreOnScreen(this);

    chooseFolder_ = [this](const QString& current) -> std::optional<QString> {
        // Qt's own dialog, as for the pictures: it keeps nothing between runs.
        const QString folder = QFileDialog::getExistingDirectory(
            this, tr("Save into folder"), current.isEmpty() ? QDir::homePath() : current,
            QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (folder.isEmpty())
            return std::nullopt;
        return folder;
    };

    askPresetName_ = [this](const QString& shown) -> std::optional<QString> {
        QInputDialog dialog(this);
        dialog.setWindowTitle(tr("Save preset"));
        dialog.setLabelText(tr("Name of the preset:"));
        dialog.setTextValue(shown);
        // Wide enough for its title beside the frame's buttons, in every
        // language: the dialog's layout takes its width from the field.
        if (auto* field = dialog.findChild<QLineEdit*>())
            field->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 140);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    };
    confirmReplace_ = [this](const QString& name) {
        return QtMessageBoxes(this).warningYesNo(
            tr("A preset named \"%1\" exists already. Do you want to replace it?").arg(name));
    };

    connect(ui_->SpinEdit1, &SpinEdit::textChanged, this, &TForm2::SpinEdit1Change);
    connect(ui_->TrackBar1, &QSlider::valueChanged, this, &TForm2::TrackBar1Change);
    connect(ui_->CheckBox1, &QCheckBox::toggled, this, &TForm2::CheckBox1Click);
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    // A group acts once per change, on the button that becomes selected.
    connect(ui_->ResamplingGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool selected) {
        if (selected)
            RadioButton1Click();
    });
    connect(ui_->CheckBox2, &QCheckBox::toggled, this, &TForm2::CheckBox2Click);
    // A tick box that is one of the engine's choices as it stands.
    const auto tickSets = [this](QCheckBox* box, bool ResizeOptions::*field) {
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool on) { Change([&] { mainWindow_.options().set(field, on); }); });
    };
    tickSets(ui_->KeepDatesCheckBox, &ResizeOptions::keepDates);
    tickSets(ui_->SrgbCheckBox, &ResizeOptions::srgb);
    tickSets(ui_->TrashCheckBox, &ResizeOptions::trashOriginals);
    connect(ui_->NamePatternEdit, &QLineEdit::textEdited, this, [this](const QString& pattern) {
        Change(
            [&] { mainWindow_.options().set(&ResizeOptions::namePattern, QFile::encodeName(pattern).toStdString()); });
        ShowNameExample();
    });
    connect(ui_->AlsoMakeEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A list still being typed ("400,") leaves the sizes as they were.
        ResizeOptions read;
        if (OptionNamed("sizes")->read(text.toStdString(), read).empty())
            Change([&] { mainWindow_.options().set(&ResizeOptions::sizes, read.sizes); });
        ShowNameExample();
    });
    connect(ui_->MetadataGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool selected) {
        if (selected)
            MetadataChoiceClick();
    });

    connect(ui_->SaveIntoFolderCheckBox, &QCheckBox::toggled, this, &TForm2::SaveIntoFolderClick);
    connect(ui_->ChooseFolderButton, &QToolButton::clicked, this, &TForm2::ChooseFolderClick);
    connect(ui_->FailureGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool selected) {
        if (selected)
            FailureChoiceClick();
    });
    // Selecting either output mode of the main window turns the folder off.
    for (QRadioButton* mode : {mainWindow_.ui().RadioButton1, mainWindow_.ui().RadioButton2})
        connect(mode, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected)
                ui_->SaveIntoFolderCheckBox->setChecked(false);
        });
    // Every option is settled when a batch starts: the controls hold still
    // while it runs, as the main window's do.
    connect(&mainWindow_, &TForm1::batchRunningChanged, this, [this](bool running) {
        batchRunning_ = running;
        EnableControls();
    });
    connect(ui_->SizeRuleGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool selected) {
        if (selected)
            SizeChoiceChange();
    });
    for (QSpinBox* box : {ui_->SpinBox1, ui_->SpinBox2})
        connect(box, &QSpinBox::valueChanged, this, &TForm2::SizeChoiceChange);
    for (QDoubleSpinBox* box : {ui_->DoubleSpinBox1, ui_->DoubleSpinBox2})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TForm2::SizeChoiceChange);
    for (QCheckBox* box : {ui_->CheckBox3, ui_->CheckBox4, ui_->FillCheckBox})
        connect(box, &QCheckBox::toggled, this, &TForm2::SizeChoiceChange);
    connect(ui_->GravityComboBox, &QComboBox::currentIndexChanged, this, &TForm2::SizeChoiceChange);
    connect(ui_->CheckBox5, &QCheckBox::toggled, this, &TForm2::FileSizeChange);
    for (QSpinBox* box : {ui_->SpinBox3, ui_->SpinBox4})
        connect(box, &QSpinBox::valueChanged, this, &TForm2::FileSizeChange);

    for (QCheckBox* box : {ui_->CheckBox6, ui_->CheckBox7, ui_->CheckBox8})
        connect(box, &QCheckBox::toggled, this, &TForm2::EncodingChange);
    for (QComboBox* box : {ui_->ComboBox1, ui_->ComboBox2, ui_->ComboBox3})
        connect(box, &QComboBox::currentIndexChanged, this, &TForm2::EncodingChange);
    // Linear light and sharpening belong to the fine filter.
    connect(ui_->RadioButton2, &QRadioButton::toggled, this, &TForm2::EncodingChange);
    // Only a user's pick applies a preset; filling the list does not.
    connect(ui_->PresetComboBox, &QComboBox::activated, this, &TForm2::PresetChosen);
    connect(ui_->SavePresetButton, &QToolButton::clicked, this, &TForm2::SavePresetClick);

    // The option model reads what the controls hold from the start.
    SpinEdit1Change();
    TrackBar1Change();
    RadioButton1Click();
    CheckBox2Click();
    MetadataChoiceClick();
    FailureChoiceClick();
    SizeChoiceChange();
    FileSizeChange();
    EncodingChange();
    // And shows it as it changes, a preset applied among others.
    connect(&mainWindow_, &TForm1::optionsChanged, this, &TForm2::ShowOptions);
    connect(&mainWindow_, &TForm1::optionsChanged, this, &TForm2::ShowPresetName);
    ShowNameExample();
}

TForm2::~TForm2() { DisconnectControls(this); }

template <class Body> void TForm2::Guard(Body&& body)
{
    RunGuarded(mainWindow_.errorReport(), std::forward<Body>(body));
}

template <class Body> void TForm2::Change(Body&& body)
{
    if (showingOptions_)
        return;
    const QScopedValueRollback<bool> writing(writingOptions_, true);
    Guard(std::forward<Body>(body));
}

void TForm2::SpinEdit1Change()
{
    Change([this] { mainWindow_.options().setCustomSizeText(ui_->SpinEdit1->text()); });
}

void TForm2::TrackBar1Change()
{
    Change([this] {
        const int position = ui_->TrackBar1->value();
        ui_->Label2->setText(QualityText(position));
        mainWindow_.options().setCustomQualityPosition(position);
    });
}

void TForm2::CheckBox1Click()
{
    Guard([this] {
        const bool onTop = ui_->CheckBox1->isChecked();
        QWidget* active = QApplication::activeWindow();
        for (QWidget* window :
             {static_cast<QWidget*>(&mainWindow_), static_cast<QWidget*>(this), static_cast<QWidget*>(&folderBrowser_)})
            SetStayOnTop(*window, onTop);
        // A re-made window starts afresh, as the folder tree does.
        folderBrowser_.FillTree();
        if (active && active->isVisible())
            active->activateWindow();
    });
}

void TForm2::SpeedButton1Click() { close(); }

void TForm2::RadioButton1Click()
{
    Change([this] {
        mainWindow_.options().set(&ResizeOptions::filter,
                                  ui_->RadioButton2->isChecked() ? ResampleFilter::Lanczos : ResampleFilter::Bilinear);
    });
}

void TForm2::CheckBox2Click()
{
    Change([this] { mainWindow_.options().set(&ResizeOptions::upright, ui_->CheckBox2->isChecked()); });
}

void TForm2::MetadataChoiceClick()
{
    Change([this] {
        MetadataMode mode = MetadataMode::None;
        for (const auto& [button, buttonMode] : MetadataButtons())
            if (button->isChecked())
                mode = buttonMode;
        mainWindow_.options().set(&ResizeOptions::metadata, mode);
    });
}

void TForm2::SizeChoiceChange()
{
    Change([this] {
        EnableControls();
        SizeRequest sizing;
        sizing.rule = ChosenSizeRule();
        sizing.boxWidth = ui_->SpinBox1->value();
        sizing.boxHeight = ui_->SpinBox2->value();
        sizing.percent = ui_->DoubleSpinBox1->value();
        sizing.megapixels = ui_->DoubleSpinBox2->value();
        sizing.noEnlarge = ui_->CheckBox3->isChecked();
        sizing.fill = ui_->FillCheckBox->isChecked();
        sizing.gravity = ChoiceAt(kGravities, *ui_->GravityComboBox);
        ResizeOptionModel& options = mainWindow_.options();
        options.set(&ResizeOptions::sizing, sizing);
        options.set(&ResizeOptions::neverBigger, ui_->CheckBox4->isChecked());
    });
}

SizeRule TForm2::ChosenSizeRule() const
{
    for (const auto& [button, rule] : SizeRuleButtons())
        if (button->isChecked())
            return rule;
    return SizeRule::ShorterSide;
}

void TForm2::EnableControls()
{
    const bool free = !batchRunning_;
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_->SpinEdit1,     ui_->TrackBar1,         ui_->RadioButton1,  ui_->RadioButton2,  ui_->CheckBox2,
             ui_->RadioButton10, ui_->RadioButton11,     ui_->RadioButton12, ui_->RadioButton13, ui_->RadioButton14,
             ui_->RadioButton15, ui_->RadioButton16,     ui_->RadioButton17, ui_->RadioButton18, ui_->RadioButton19,
             ui_->CheckBox3,     ui_->CheckBox4,         ui_->CheckBox5,     ui_->CheckBox6,     ui_->CheckBox7,
             ui_->ComboBox2,     ui_->OutputFolderBevel, ui_->FailureBevel,  ui_->PresetBevel,   ui_->KeepDatesCheckBox,
             ui_->SrgbCheckBox,  ui_->NameBevel})
        control->setEnabled(free);
    // Each number is used only by its own choice.
    const SizeRule rule = ChosenSizeRule();
    ui_->SpinBox1->setEnabled(free && rule == SizeRule::Box);
    ui_->SpinBox2->setEnabled(free && rule == SizeRule::Box);
    ui_->DoubleSpinBox1->setEnabled(free && rule == SizeRule::Percent);
    ui_->DoubleSpinBox2->setEnabled(free && rule == SizeRule::Megapixels);
    // Only a box is filled.
    ui_->FillCheckBox->setEnabled(free && rule == SizeRule::Box);
    ui_->GravityComboBox->setEnabled(free && rule == SizeRule::Box && ui_->FillCheckBox->isChecked());
    ui_->GravityLabel->setEnabled(ui_->GravityComboBox->isEnabled());
    const bool limited = ui_->CheckBox5->isChecked();
    ui_->SpinBox3->setEnabled(free && limited);
    ui_->SpinBox4->setEnabled(free && limited);
    // The limit chooses the quality meanwhile.
    ui_->TrackBar1->setEnabled(free && !limited);
    // Linear light and sharpening belong to the fine filter.
    const bool fine = ui_->RadioButton2->isChecked();
    ui_->ComboBox1->setEnabled(free && ui_->CheckBox6->isChecked());
    ui_->CheckBox8->setEnabled(free && fine);
    ui_->ComboBox3->setEnabled(free && fine);
    // Only an original that is overwritten goes into the Trash.
    ui_->TrashCheckBox->setEnabled(free && mainWindow_.options().CurrentResizeOptions().mode == OutputMode::Overwrite);
}

void TForm2::FileSizeChange()
{
    Change([this] {
        const bool limited = ui_->CheckBox5->isChecked();
        EnableControls();
        ResizeOptionModel& options = mainWindow_.options();
        options.setFileSizeLimited(limited);
        options.setMaxKilobytes(ui_->SpinBox3->value());
        options.set(&ResizeOptions::minQuality, ui_->SpinBox4->value());
    });
}

void TForm2::EncodingChange()
{
    Change([this] {
        const bool autoQuality = ui_->CheckBox6->isChecked();
        EnableControls();
        ResizeOptionModel& options = mainWindow_.options();
        options.set(&ResizeOptions::autoQuality,
                    autoQuality ? ChoiceAt(kAutoQualityLevels, *ui_->ComboBox1) : AutoQuality::Off);
        options.set(&ResizeOptions::optimize, ui_->CheckBox7->isChecked());
        options.set(&ResizeOptions::chroma, ChoiceAt(kChromaModes, *ui_->ComboBox2));
        options.set(&ResizeOptions::linearLight, ui_->CheckBox8->isChecked());
        options.set(&ResizeOptions::sharpening, ChoiceAt(kSharpenings, *ui_->ComboBox3));
    });
}

void TForm2::SaveIntoFolderClick()
{
    Change([this] {
        QCheckBox* intoFolder = ui_->SaveIntoFolderCheckBox;
        if (intoFolder->isChecked() && ui_->OutputFolderEdit->text().isEmpty()) {
            // No folder yet: the switch asks for one, and stays off without it.
            const std::optional<QString> chosen = chooseFolder_(QString());
            if (!chosen) {
                intoFolder->setChecked(false);
                return;
            }
            ui_->OutputFolderEdit->setText(QDir::toNativeSeparators(*chosen));
            mainWindow_.options().setOutputFolder(*chosen);
        }
        mainWindow_.options().setSaveIntoFolder(intoFolder->isChecked());
    });
}

void TForm2::ChooseFolderClick()
{
    Change([this] {
        const std::optional<QString> chosen = chooseFolder_(ui_->OutputFolderEdit->text());
        if (!chosen)
            return;
        ui_->OutputFolderEdit->setText(QDir::toNativeSeparators(*chosen));
        mainWindow_.options().setOutputFolder(*chosen);
        // Choosing the folder is choosing to save there.
        ui_->SaveIntoFolderCheckBox->setChecked(true);
    });
}

void TForm2::FailureChoiceClick()
{
    Change([this] {
        mainWindow_.options().setFailureChoice(ui_->GoOnAfterFailureButton->isChecked() ? FailureChoice::GoOn
                                                                                        : FailureChoice::Stop);
    });
}

namespace {

// The choices a preset holds, key and value, to compare two.
std::vector<std::pair<std::string, std::string>> ChoicesOf(const Preset& preset)
{
    std::vector<std::pair<std::string, std::string>> choices;
    for (const PresetEntry& entry : preset.entries)
        choices.emplace_back(entry.key, entry.value);
    return choices;
}

// A preset's name as the file system spells it, and back.
std::string PresetFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString PresetShownName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

} // namespace

void TForm2::showEvent(QShowEvent* event)
{
    FillPresetList();
    ToolWindow::showEvent(event);
}

void TForm2::FillPresetList()
{
    QComboBox* list = ui_->PresetComboBox;
    const QString shown = list->currentText();
    QStringList names;
    try {
        for (const std::string& name : PresetNames(PresetFolder()))
            names << PresetShownName(name);
    } catch (const Error&) {
        // No folder can be named (no HOME): nothing to list; saving says why.
    }
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(names);
    list->setCurrentIndex(names.indexOf(shown)); // -1 shows the placeholder
}

void TForm2::PresetChosen(int index)
{
    Guard([&] {
        if (index < 0)
            return;
        presetShown_.clear(); // the preset's own change notice keeps its name
        ResizeOptionModel& options = mainWindow_.options();
        options.applyPreset(ReadPreset(PresetFolder(), PresetFileName(ui_->PresetComboBox->itemText(index))));
        presetShown_ = ChoicesOf(PresetOf(options.presetChoices()));
        lastPresetName_ = ui_->PresetComboBox->itemText(index);
    });
}

void TForm2::ShowPresetName()
{
    if (presetShown_.empty() || ChoicesOf(PresetOf(mainWindow_.options().presetChoices())) == presetShown_)
        return;
    // A choice changed since: the name no longer says what is in force.
    presetShown_.clear();
    ui_->PresetComboBox->setCurrentIndex(-1);
}

void TForm2::SavePresetClick()
{
    Guard([this] {
        // A preset changed since it was applied is offered under its name, to replace it.
        const QString shown = ui_->PresetComboBox->currentText();
        const std::optional<QString> asked = askPresetName_(shown.isEmpty() ? lastPresetName_ : shown);
        if (!asked)
            return;
        const QString name = asked->trimmed();
        const std::string fileName = PresetFileName(name);
        if (!PresetNameProblem(fileName).empty()) {
            mainWindow_.errorReport().Show(
                {tr("\"%1\" cannot name a preset: a name must not be empty, \".\" or \"..\", nor hold '/' or "
                    "control characters")
                     .arg(name),
                 {}});
            return;
        }
        const std::string folder = PresetFolder();
        const std::vector<std::string> names = PresetNames(folder);
        if (std::find(names.begin(), names.end(), fileName) != names.end() && !confirmReplace_(name))
            return;
        const Preset saved = PresetOf(mainWindow_.options().presetChoices());
        WritePreset(folder, fileName, saved);
        ui_->PresetComboBox->setCurrentIndex(-1);
        FillPresetList();
        ui_->PresetComboBox->setCurrentIndex(ui_->PresetComboBox->findText(name));
        presetShown_ = ChoicesOf(saved);
        lastPresetName_ = name;
    });
}

void TForm2::ShowNameExample()
{
    const std::string example = ExampleFileName(mainWindow_.options().CurrentResizeOptions());
    ui_->NameExampleLabel->setText(tr("Example: %1").arg(QFile::decodeName(example.c_str())));
}

void TForm2::ShowOptions()
{
    if (writingOptions_)
        return;
    {
        const QScopedValueRollback<bool> showing(showingOptions_, true);
        const ResizeOptionModel& model = mainWindow_.options();
        const ResizeOptions& chosen = model.choices();
        // The custom size field keeps a text being typed; another text is
        // shown as the field shows a number, within its range.
        if (ui_->SpinEdit1->text() != model.customSizeText())
            ui_->SpinEdit1->setValue(CustomSizeFromText(model.customSizeText()));
        ui_->TrackBar1->setValue(model.customQualityPosition());
        ui_->Label2->setText(QualityText(ui_->TrackBar1->value()));
        (chosen.filter == ResampleFilter::Lanczos ? ui_->RadioButton2 : ui_->RadioButton1)->setChecked(true);
        ui_->CheckBox2->setChecked(chosen.upright);
        ui_->KeepDatesCheckBox->setChecked(chosen.keepDates);
        ui_->SrgbCheckBox->setChecked(chosen.srgb);
        ui_->TrashCheckBox->setChecked(chosen.trashOriginals);
        if (const QString pattern = QFile::decodeName(chosen.namePattern.c_str());
            ui_->NamePatternEdit->text() != pattern)
            ui_->NamePatternEdit->setText(pattern);
        ShowNameExample();
        if (ResizeOptions typed; OptionNamed("sizes")->read(ui_->AlsoMakeEdit->text().toStdString(), typed).empty() &&
                                 typed.sizes != chosen.sizes)
            ui_->AlsoMakeEdit->setText(QString::fromStdString(OptionNamed("sizes")->write(chosen).value_or("")));
        for (const auto& [button, mode] : MetadataButtons())
            if (chosen.metadata == mode)
                button->setChecked(true);
        for (const auto& [button, rule] : SizeRuleButtons())
            if (chosen.sizing.rule == rule)
                button->setChecked(true);
        ui_->SpinBox1->setValue(chosen.sizing.boxWidth);
        ui_->SpinBox2->setValue(chosen.sizing.boxHeight);
        ui_->DoubleSpinBox1->setValue(chosen.sizing.percent);
        ui_->DoubleSpinBox2->setValue(chosen.sizing.megapixels);
        ui_->CheckBox3->setChecked(chosen.sizing.noEnlarge);
        ui_->FillCheckBox->setChecked(chosen.sizing.fill);
        ui_->GravityComboBox->setCurrentIndex(IndexOf(kGravities, chosen.sizing.gravity));
        ui_->CheckBox4->setChecked(chosen.neverBigger);
        ui_->CheckBox5->setChecked(model.fileSizeLimited());
        ui_->SpinBox3->setValue(model.maxKilobytes());
        ui_->SpinBox4->setValue(chosen.minQuality);
        // The list keeps the level last chosen while the switch is off.
        ui_->CheckBox6->setChecked(chosen.autoQuality != AutoQuality::Off);
        if (chosen.autoQuality != AutoQuality::Off)
            ui_->ComboBox1->setCurrentIndex(IndexOf(kAutoQualityLevels, chosen.autoQuality));
        ui_->CheckBox7->setChecked(chosen.optimize);
        ui_->ComboBox2->setCurrentIndex(IndexOf(kChromaModes, chosen.chroma));
        ui_->CheckBox8->setChecked(chosen.linearLight);
        ui_->ComboBox3->setCurrentIndex(IndexOf(kSharpenings, chosen.sharpening));
        ui_->SaveIntoFolderCheckBox->setChecked(model.saveIntoFolder());
        (model.failureChoice() == FailureChoice::GoOn ? ui_->GoOnAfterFailureButton : ui_->StopOnFailureButton)
            ->setChecked(true);
    }
    // A value a control cannot hold (a size beyond the field's range, a
    // percentage finer than its box) is the one it shows. The size and file
    // size handlers enable the controls as the shown choices allow.
    SpinEdit1Change();
    SizeChoiceChange();
    FileSizeChange();
}

} // namespace kestrova
