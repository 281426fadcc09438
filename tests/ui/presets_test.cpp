// Presets in the advanced options window, driven as a user would: saved by
// the button, picked from the list, and read from files written by hand.
#include "engine/rules/preset.h"
#include "ui/program_fixture.h"
#include "ui_Advanced.h"
#include "ui_Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include <fstream>
#include <optional>

using namespace kestrova;
using testkit::ClickMark;
using testkit::ProgramFixture;
using testkit::Q;

// Tests presets end to end: mouse clicks and key presses drive the two windows, and the results
// are read back from the widgets, from the resize options built out of them and from the preset
// files on disk. Qt Test calls init() before and cleanup() after each test row, so a test starts
// with a new program and an empty temporary configuration folder that XDG_CONFIG_HOME points to.
// Tests put preset files there with writePreset() and read saved ones with presetText(). The
// questions a save would ask are answered by callbacks that log into namesAsked_ and replaceAsked_
// and return what the test put in nameToGive_ and replace_.
class PresetsTest : public QObject {
    Q_OBJECT

private:
    std::optional<testkit::TempDir> config_;
    // The value of XDG_CONFIG_HOME found by init(), which cleanup() puts back.
    QByteArray oldConfig_;
    std::unique_ptr<ProgramFixture> program_;
    QStringList namesAsked_;   // the names the name question was shown with
    QStringList replaceAsked_; // the names the replace question was asked for
    // The answer to the name question. No value stands for a cancelled question, which differs
    // from an empty name: the first is silent, the second is reported as an error.
    std::optional<QString> nameToGive_;
    bool replace_ = false;

    // These accessors go through program_ on each call, so they stay right after a test replaces
    // the program. A reference kept from before the replacement would dangle.
    TForm1& form1() { return program_->windows->Form1; }
    TForm2& form2() { return program_->windows->Form2; }
    Ui::TForm1& main() { return form1().ui(); }
    Ui::TForm2& ui() { return form2().ui(); }
    // Ends in a slash because callers append the file name directly.
    std::string folder() const { return config_->file("kestrova/presets/"); }

    // Overwrites a preset of the same name. The text goes in as it is, so a test can also write a
    // faulty preset.
    void writePreset(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(folder());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // program can read the whole file right afterwards.
        std::ofstream(folder() + name + ".preset") << text;
    }
    // A missing file gives an empty string, not an error, so a test that looks for a line in the
    // text fails there if nothing was saved.
    std::string presetText(const std::string& name) const
    {
        std::ifstream file(folder() + name + ".preset");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Shows the advanced options by their button on the main window.
    [[nodiscard]] bool openAdvancedOptions()
    {
        // A failed check in this helper cannot end the calling test by itself. It has to come back
        // as the return value, which is why callers wrap the call in QVERIFY.
        QTest::mouseClick(main().SpeedButton6, Qt::LeftButton);
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(&form2()), "the advanced options did not open");
        return true;
    }
    // Picks `name` from the presets list: opens it with the mouse, moves to the
    // row with the arrow keys and takes it with Return.
    [[nodiscard]] bool pick(const QString& name)
    {
        QComboBox* list = ui().PresetComboBox;
        // findText() gives -1 for a name that is not in the list, and the next check turns that
        // into a failure showing the name.
        const int row = list->findText(name);
        KESTROVA_VERIFY(row >= 0, qPrintable(name));
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        KESTROVA_VERIFY(QTest::qWaitForWindowExposed(view->window()), "the list did not open");
        // Home puts the selection on row 0 whatever was current when the list opened, so the
        // number of Down presses equals the row: for row 2, Home and then Down twice.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        KESTROVA_VERIFY(!view->isVisible(), "the list did not close");
        KESTROVA_COMPARE(list->currentText(), name);
        return true;
    }

private slots:
    void initTestCase() { PrepareApplication(*qApp); }

    void init()
    {
        // The order matters: the folder must exist before the variable names it, and the variable
        // must be set before the program is built, so that no part of the program sees the user's
        // own configuration.
        config_.emplace();
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_->path().string()));
        program_ = std::make_unique<ProgramFixture>();
        namesAsked_.clear();
        replaceAsked_.clear();
        nameToGive_.reset();
        replace_ = false;
        // The callbacks read nameToGive_ and replace_ when the question comes up, so a test can
        // set or change the answers at any time before it clicks the save button.
        form2().setPresetNameAsker([this](const QString& shown) {
            namesAsked_ << shown;
            return nameToGive_;
        });
        form2().setReplaceQuestion([this](const QString& name) {
            replaceAsked_ << name;
            return replace_;
        });
    }
    void cleanup()
    {
        // The program goes first, while its folder and the variable are still in place; the
        // temporary folder goes last.
        program_.reset();
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        config_.reset();
    }

    void savesTheChoicesOfBothWindowsAndPicksThemAgain()
    {
        QVERIFY(openAdvancedOptions());
        QCOMPARE(ui().PresetComboBox->count(), 0);
        ClickMark(main().RadioButton10); // 600
        ClickMark(main().RadioButton6);  // High
        ClickMark(ui().RadioButton2);    // the fine filter
        ClickMark(ui().CheckBox2);       // upright
        ClickMark(ui().RadioButton14);   // the longer side
        // Selecting the whole text makes the typed suffix replace it. Without this the keys would
        // be added to the suffix already there.
        main().Edit1->selectAll();
        QTest::keyClicks(main().Edit1, QStringLiteral("_web"));
        // The spaces around the name are there on purpose: the file and the list entry are
        // expected under the trimmed name, "Web photos".
        nameToGive_ = QStringLiteral("  Web photos ");
        QTest::mouseClick(ui().SavePresetButton, Qt::LeftButton);

        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
        // No preset has been picked yet, so the question is shown once, with an empty name.
        QCOMPARE(namesAsked_, QStringList{QString()});
        QVERIFY(replaceAsked_.isEmpty());
        const std::string text = presetText("Web photos");
        // Each line is searched for with its line break, so "size = 600" cannot match a longer
        // value such as 6000. The order of the lines in the file is left open.
        for (const char* line : {"size = 600\n", "side = long\n", "quality = 100\n", "filter = lanczos\n",
                                 "upright = true\n", "suffix = _web\n", "output = suffix\n"})
            QVERIFY2(text.find(line) != std::string::npos, line);
        QCOMPARE(ui().PresetComboBox->currentText(), QStringLiteral("Web photos"));

        // Back to other choices, then the preset sets them again.
        ClickMark(main().RadioButton9);
        ClickMark(main().RadioButton4);
        ClickMark(ui().RadioButton1);
        // A second click on the check box turns upright off again, so that the preset has
        // something to restore.
        ClickMark(ui().CheckBox2);
        ClickMark(ui().RadioButton13);
        main().Edit1->selectAll();
        QTest::keyClicks(main().Edit1, QStringLiteral("_x"));
        QCOMPARE(form1().options().newimagesize(), 400);
        QVERIFY(pick(QStringLiteral("Web photos")));

        const ResizeOptions chosen = form1().options().CurrentResizeOptions();
        QCOMPARE(chosen.size, 600);
        QCOMPARE(chosen.quality, 100);
        QCOMPARE(chosen.filter, ResampleFilter::Lanczos);
        QVERIFY(chosen.upright);
        QCOMPARE(chosen.sizing.rule, SizeRule::LongerSide);
        QCOMPARE(chosen.suffix, std::string("_web"));
        QVERIFY(main().RadioButton10->isChecked());
        QVERIFY(main().RadioButton6->isChecked());
        QVERIFY(ui().RadioButton2->isChecked());
        QVERIFY(ui().RadioButton14->isChecked());
        QCOMPARE(main().Edit1->text(), QStringLiteral("_web"));
    }

    void aPresetWrittenByHandSetsWhatItNamesAndNothingElse()
    {
        writePreset("Print", "# by hand\nsize = 1234\nquality = 85\nbox = 1021x767\nmax-kb = 300\n"
                             "metadata = all\noutput = overwrite\nchroma = 444\n");
        QVERIFY(openAdvancedOptions());
        QCOMPARE(ui().PresetComboBox->count(), 1);
        ClickMark(ui().CheckBox7); // optimise: not in the preset
        QVERIFY(pick(QStringLiteral("Print")));

        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
        QVERIFY(main().RadioButton12->isChecked());
        QCOMPARE(ui().SpinEdit1->text(), QStringLiteral("1234"));
        // 85 is no step of the slider: the nearest step, 84.
        QVERIFY(main().RadioButton7->isChecked());
        // The slider counts in steps of 4: 85 / 4 is 21.25, the nearest position is 21, and 21 x 4
        // gives the quality of 84 checked below.
        QCOMPARE(ui().TrackBar1->value(), 21);
        QVERIFY(ui().RadioButton17->isChecked());
        QCOMPARE(ui().SpinBox1->value(), 1021);
        QCOMPARE(ui().SpinBox2->value(), 767);
        QVERIFY(ui().CheckBox5->isChecked());
        QCOMPARE(ui().SpinBox3->value(), 300);
        QVERIFY(ui().RadioButton12->isChecked());
        QVERIFY(main().RadioButton1->isChecked());
        QCOMPARE(ui().ComboBox2->currentIndex(), 1);
        QVERIFY(ui().CheckBox7->isChecked());
        const ResizeOptions chosen = form1().options().CurrentResizeOptions();
        QCOMPARE(chosen.size, 1234);
        QCOMPARE(chosen.quality, 84);
        QCOMPARE(chosen.sizing.rule, SizeRule::Box);
        QCOMPARE(chosen.maxKilobytes, 300);
        QCOMPARE(chosen.metadata, MetadataMode::All);
        QCOMPARE(chosen.mode, OutputMode::Overwrite);
        QCOMPARE(chosen.chroma, ChromaMode::Full);
        QVERIFY(chosen.optimize);
        // The preset names no suffix, so the one the program started with stays.
        QCOMPARE(chosen.suffix, std::string("_small"));
    }

    // A value a field cannot hold is the one it shows, and the one used.
    void aValueBeyondAFieldIsTheOneTheFieldShows()
    {
        // Both values are outside what their fields hold: 5000 is cut to 4000, and 12.34 is
        // rounded to the one decimal the field keeps, 12.3. Neither counts as an error.
        writePreset("Large", "size = 5000\nscale = 12.34\n");
        QVERIFY(openAdvancedOptions());
        QVERIFY(pick(QStringLiteral("Large")));

        QVERIFY2(program_->errors.isEmpty(), qPrintable(program_->errors.join(QLatin1Char('\n'))));
        QVERIFY(main().RadioButton12->isChecked());
        QCOMPARE(ui().SpinEdit1->text(), QStringLiteral("4000"));
        QVERIFY(ui().RadioButton18->isChecked());
        QCOMPARE(ui().DoubleSpinBox1->value(), 12.3);
        const ResizeOptions chosen = form1().options().CurrentResizeOptions();
        QCOMPARE(chosen.size, 4000);
        QCOMPARE(chosen.sizing.rule, SizeRule::Percent);
        QCOMPARE(chosen.sizing.percent, 12.3);
    }

    // A preset's name is shown while the choices are the preset's: a change
    // in either window takes it away, and saving offers it again.
    void aPresetsNameStaysOnlyWhileItsChoicesDo()
    {
        writePreset("Web", "size = 200\nquality = 60\n");
        QVERIFY(openAdvancedOptions());
        QVERIFY(pick(QStringLiteral("Web")));
        QCOMPARE(ui().PresetComboBox->currentText(), QStringLiteral("Web"));
        // Clicking the choice that is already set changes nothing, so the name must stay.
        ClickMark(main().RadioButton8); // 200, the preset's own
        QCOMPARE(ui().PresetComboBox->currentText(), QStringLiteral("Web"));

        ClickMark(main().RadioButton10); // 600
        QCOMPARE(ui().PresetComboBox->currentIndex(), -1);
        ClickMark(main().RadioButton8);
        QCOMPARE(ui().PresetComboBox->currentIndex(), -1); // shown again only when picked

        QVERIFY(pick(QStringLiteral("Web")));
        ClickMark(ui().CheckBox2); // upright, in the advanced options
        QCOMPARE(ui().PresetComboBox->currentIndex(), -1);
        // nameToGive_ has no value here, so this save is cancelled. Only the name offered matters:
        // "Web", although the list no longer shows it.
        QTest::mouseClick(ui().SavePresetButton, Qt::LeftButton);
        QCOMPARE(namesAsked_, QStringList{QStringLiteral("Web")});
    }

    void anExistingNameIsReplacedOnlyWhenTheUserSaysSo()
    {
        writePreset("Web", "size = 200\n");
        QVERIFY(openAdvancedOptions());
        QVERIFY(pick(QStringLiteral("Web")));
        ClickMark(main().RadioButton10);
        nameToGive_ = QStringLiteral("Web");

        QTest::mouseClick(ui().SavePresetButton, Qt::LeftButton);
        QCOMPARE(namesAsked_, QStringList{QStringLiteral("Web")}); // the name shown is offered
        QCOMPARE(replaceAsked_, QStringList{QStringLiteral("Web")});
        // The size was changed to 600 before the save, so the old text shows that the refusal kept
        // the file from being written.
        QCOMPARE(presetText("Web"), std::string("size = 200\n"));

        replace_ = true;
        QTest::mouseClick(ui().SavePresetButton, Qt::LeftButton);
        // The log is cleared only in init(), so the count covers both saves: one refused, one
        // accepted.
        QCOMPARE(replaceAsked_.size(), 2);
        QVERIFY(presetText("Web").find("size = 600\n") != std::string::npos);
        QCOMPARE(ui().PresetComboBox->count(), 1);
    }

    void aBadNameOrACancelSavesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<bool>("reported");
        QTest::newRow("cancelled") << std::optional<QString>() << false;
        QTest::newRow("empty") << std::optional<QString>(QStringLiteral("   ")) << true;
        QTest::newRow("a folder up") << std::optional<QString>(QStringLiteral("../Web")) << true;
        QTest::newRow("dot dot") << std::optional<QString>(QStringLiteral("..")) << true;
        QTest::newRow("a line break") << std::optional<QString>(QStringLiteral("We\nb")) << true;
    }

    void aBadNameOrACancelSavesNothing()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(bool, reported);
        QVERIFY(openAdvancedOptions());
        nameToGive_ = name;
        QTest::mouseClick(ui().SavePresetButton, Qt::LeftButton);
        // A cancel ends without a message, while a name that cannot be used gives exactly one.
        QCOMPARE(program_->errors.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY(program_->errors.front().contains(QStringLiteral("cannot name a preset")));
        // Not even the program's folder may be created, so the name has to be judged before
        // anything is made on disk.
        QVERIFY(!std::filesystem::exists(config_->path() / "kestrova"));
    }

    void aFaultyPresetIsReportedWithItsLineAndChangesNothing()
    {
        // The first line is valid and the fault is on the second. The size must stay 400 all the
        // same, which shows that a preset is applied whole or not at all.
        writePreset("Broken", "size = 600\nquality = best\n");
        QVERIFY(openAdvancedOptions());
        QVERIFY(pick(QStringLiteral("Broken")));
        QCOMPARE(program_->errors,
                 QStringList{Q(folder()) + QStringLiteral("Broken.preset:2: quality: \"best\" is not a quality: give 0 "
                                                          "to 100, or auto, auto:high, auto:normal or auto:small")});
        QCOMPARE(form1().options().newimagesize(), 400);
        QVERIFY(main().RadioButton9->isChecked());
    }

    void theStartReadsNoPreset()
    {
        // init() started its program before this file existed, so a second one is built to have a
        // start with a preset present. The new program does not have the callbacks set in init().
        writePreset("Web", "size = 600\nquality = 30\n");
        // A fresh start with a preset saved: the defaults, and only the list knows it.
        program_ = std::make_unique<ProgramFixture>();
        QCOMPARE(form1().options().newimagesize(), 400);
        QCOMPARE(form1().options().quality(), 80);
        QVERIFY(openAdvancedOptions());
        QCOMPARE(ui().PresetComboBox->count(), 1);
        QCOMPARE(ui().PresetComboBox->currentIndex(), -1);
        QCOMPARE(form1().options().newimagesize(), 400);
    }

    void theListIsReadAgainWhenTheWindowIsShown()
    {
        QVERIFY(openAdvancedOptions());
        QCOMPARE(ui().PresetComboBox->count(), 0);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton); // close
        QVERIFY(!form2().isVisible());
        // Written while the window is closed, so the preset can only appear if opening the window
        // reads the folder again.
        writePreset("Later", "size = 200\n");
        QVERIFY(openAdvancedOptions());
        QCOMPARE(ui().PresetComboBox->count(), 1);
        QCOMPARE(ui().PresetComboBox->itemText(0), QStringLiteral("Later"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PresetsTest)
#include "presets_test.moc"
