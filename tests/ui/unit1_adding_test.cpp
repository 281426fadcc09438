// Adding files to the main window's list: a drop, the folder scan, the picture
// dialog, a file listed already, and none while a batch runs.
#include "ui/unit1_fixture.h"

// Puts photos into the main window by drops, folder scans and the picture chooser, then checks
// which rows arrive, in what order, and which messages the user gets. Most tests write their files
// on the fixture's desktop folder, act on form() or its controls, and read the outcome back from
// rowNames(), the list model and program_->errors. A program is started before each test and ended
// after it, so rows and errors do not carry over. The tests that run a batch must wait for
// commandEnded() before they look at its result.
class MainWindowAddingTest : public QObject, protected testkit::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    // QtTest runs this and cleanup() around each test function and around each row of a
    // data-driven one, so the twelve rows of droppedNameRule start twelve programs. cleanup() also
    // runs after a failed check has left the test early.
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

    void dropTakesJpegNamesAndGoesOnPastAFailingFile()
    {
        const QString holiday = writeJpeg("holiday.JPG", 40, 30);
        // The name passes the drop rule although the content is no JPEG, so this file gets as far
        // as the codec and fails there. Its bytes "hi" are the 0x68 0x69 in the expected message.
        testkit::WriteBytes(program_->desktop.file("notes.jpg.txt"), {'h', 'i'});
        testkit::WriteBytes(program_->desktop.file("image.gif"), {'G', 'I', 'F', '8', '9', 'a'});
        const QString after = writeJpeg("after.jpeg", 40, 30);

        // The failing file comes before the last good one: after.jpeg can only be listed if the
        // drop carries on past the error. The GIF and the web address give neither a row nor a
        // message.
        QVERIFY(testkit::DropOn(
            form(), {QUrl::fromLocalFile(Q(program_->desktop.file("image.gif"))), QUrl::fromLocalFile(holiday),
                     QUrl(QStringLiteral("https://example.org/remote.jpg")),
                     QUrl::fromLocalFile(Q(program_->desktop.file("notes.jpg.txt"))), QUrl::fromLocalFile(after)}));

        // Rows keep the order of the drop. Sorted by name, after.jpeg would come first.
        QCOMPARE(rowNames(), (QStringList{"holiday.JPG", "after.jpeg"}));
        // One file failed: the codec's message, then the file, then libjpeg's text for the bytes "hi".
        QCOMPARE(program_->errors, QStringList{"JPEG error #53\n" + Q(program_->desktop.file("notes.jpg.txt")) +
                                               "\nNot a JPEG file: starts with 0x68 0x69"});
        QVERIFY(form().acceptDrops());
    }

    void droppedNameRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        QTest::newRow("upper case") << "/p/holiday.JPG" << true;
        QTest::newRow("jpeg") << "/p/a.JpEg" << true;
        // The extension counts anywhere in the path, not just at its end, and the next row shows
        // that a folder's name is enough.
        QTest::newRow("inside the name") << "/p/notes.jpg.txt" << true;
        QTest::newRow("folder") << "/p/album.jpg/inner" << true;
        QTest::newRow("png") << "/p/image.png" << true;
        QTest::newRow("heic, upper case") << "/p/IMG_1.HEIC" << true;
        QTest::newRow("tiff") << "/p/scan.tiff" << true;
        QTest::newRow("webp") << "/p/web.webp" << true;
        QTest::newRow("avif") << "/p/photo.avif" << true;
        QTest::newRow("gif") << "/p/image.gif" << false;
        // The path ends in "jpg" but has no dot before it, so the letters alone do not qualify.
        QTest::newRow("no dot") << "/p/jpg" << false;
        // U+0120 is a G with a dot above. It is not the ASCII letter, so the ending does not count
        // as ".jpg".
        QTest::newRow("non-ascii upper is not lowered") << QString::fromUtf8("/p/x.JP\u0120") << false;
    }

    void droppedNameRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, taken);
        QCOMPARE(QualifiesAsDroppedPhoto(path), taken);
    }

    // The scan is narrower than the drop: c.jpeg is left out here, while a dropped after.jpeg is
    // taken. The hidden .d.jpg is skipped as well, and neither is reported as an error.
    void folderScanTakesVisibleJpgFilesOnly()
    {
        fs::create_directory(program_->desktop.file("album"));
        writeJpeg("album/b.JPG", 20, 10);
        writeJpeg("album/a.jpg", 10, 20);
        writeJpeg("album/c.jpeg", 10, 10);
        writeJpeg("album/.d.jpg", 10, 10);
        form().ScanFolder(Q(program_->desktop.file("album")));
        // b.JPG was written first, yet a.jpg leads, so the scan lists by name. Row 0 is therefore
        // the 10 wide, 20 high photo checked next.
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.JPG"}));
        QCOMPARE(form().imageList().index(0, ImageListModel::DimensionsColumn).data().toString(),
                 QStringLiteral("10 x 20"));
        QVERIFY(program_->errors.isEmpty());
    }

    void folderScanAndDropTakePhotosInTheOtherFormats()
    {
        fs::create_directory(program_->desktop.file("phone"));
        // One fixture feeds all four encoders, so a single expected size, 30 x 20, holds for every
        // row whichever format it was read from.
        testkit::FormatFixture fixture;
        fixture.width = 30;
        fixture.height = 20;
        testkit::WriteBytes(program_->desktop.file("phone/shot.png"), testkit::EncodePng(fixture));
        testkit::WriteBytes(program_->desktop.file("phone/IMG_1.HEIC"), testkit::EncodeHeif(fixture));
        testkit::WriteBytes(program_->desktop.file("phone/scan.tif"), testkit::EncodeTiff(fixture));
        testkit::WriteBytes(program_->desktop.file("phone/clip.gif"), {'G', 'I', 'F', '8', '9', 'a'});
        form().ScanFolder(Q(program_->desktop.file("phone")));
        QCOMPARE(rowNames(), (QStringList{"IMG_1.HEIC", "scan.tif", "shot.png"}));

        testkit::WriteBytes(program_->desktop.file("web.webp"), testkit::EncodeWebP(fixture));
        QVERIFY(testkit::DropOn(form(), {QUrl::fromLocalFile(Q(program_->desktop.file("web.webp")))}));
        // The dropped file goes after the scanned rows; what was listed before stays in place.
        QCOMPARE(rowNames(), (QStringList{"IMG_1.HEIC", "scan.tif", "shot.png", "web.webp"}));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(form().imageList().index(row, ImageListModel::DimensionsColumn).data().toString(),
                     QStringLiteral("30 x 20"));
        QVERIFY(program_->errors.isEmpty());
    }

    void folderScanReportsAFolderThatCannotBeListed()
    {
        // Not a folder: listing fails as for a folder without read permission,
        // which does not bind root.
        const QString notAFolder = writeJpeg("plain.jpg", 8, 8);
        QVERIFY(!form().ScanFolder(notAFolder));
        // The message is made of the quoted path and the system's own reason for the failed
        // listing.
        QCOMPARE(program_->errors, QStringList{"Cannot open folder \"" + notAFolder + "\". Not a directory"});
        QCOMPARE(form().imageList().count(), 0);
    }

    void pictureDialogAddsInItsOrderAndCancelAddsNone()
    {
        // The names are deliberately out of alphabetical order, so a list that sorted them would
        // fail the check.
        const QStringList chosen = {writeJpeg("z.jpg", 8, 8), writeJpeg("m.jpeg", 8, 8), writeJpeg("a.jpg", 8, 8)};
        form().setPictureChooser([&] { return std::optional<QStringList>(chosen); });
        ui().SpeedButton3->click();
        QCOMPARE(rowNames(), (QStringList{"z.jpg", "m.jpeg", "a.jpg"}));
        // An empty optional stands for a cancelled dialog. The button and the menu action both go
        // through this chooser, so no real dialog opens.
        form().setPictureChooser([] { return std::optional<QStringList>(); });
        ui().Addimagefiles1->trigger();
        QCOMPARE(form().imageList().count(), 3);
    }

    // Ten files chosen, three of them unreadable: the seven others are added
    // in their order, and one message names the three, each with why.
    void pictureDialogAddsEveryReadableFileAndReportsTheOthersTogether()
    {
        QStringList chosen;
        QStringList readable;
        for (int file = 0; file < 10; ++file) {
            const std::string name = "p" + std::to_string(file) + ".jpg";
            // Failures sit in the middle and at the very end, so the readable files around them
            // must still be added and the last failure must still reach the message.
            if (file == 2 || file == 5 || file == 9) {
                testkit::WriteBytes(program_->desktop.file(name), {'n', 'o', 'p', 'e'});
                chosen << Q(program_->desktop.file(name));
            } else {
                chosen << writeJpeg(name, 8, 8);
                // Rows show the bare file name, while the chooser hands over full paths, hence the
                // two lists.
                readable << Q(name);
            }
        }
        form().setPictureChooser([&] { return std::optional<QStringList>(chosen); });
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);

        QCOMPARE(rowNames(), readable);
        // Several failures share one message: a heading with the count, then one line for each
        // file with its reason in brackets. A lone failure, as in the drop test, is laid out over
        // three lines instead. 0x6e 0x6f are the first two bytes of "nope".
        QStringList lines{"3 files could not be added"};
        for (const int file : {2, 5, 9})
            lines << chosen[file] + ": JPEG error #53 (Not a JPEG file: starts with 0x6e 0x6f)";
        QCOMPARE(program_->errors, QStringList{lines.join('\n')});
    }

    void pictureDialogOffersOneFilterForEveryFormatRead()
    {
        OpenPictureDialog dialog;
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
        // This is the object name Qt gives the type box in its own widget dialog. A native dialog
        // has no such child, and the check below stops the test before the null pointer is used.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0),
                 QStringLiteral("All (*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.hif;*.avif)"));
        QCOMPARE(dialog.nameFilters().size(), 1);
        // The box's text is only what the user reads; the patterns in the file model decide which
        // files are shown, so they are checked separately. QDir::match ignores case, which lets
        // holiday.JPG pass "*.jpg".
        auto* files = dialog.findChild<QFileSystemModel*>();
        QVERIFY(files);
        QVERIFY(QDir::match(files->nameFilters(), QStringLiteral("holiday.JPG")));
        QVERIFY(QDir::match(files->nameFilters(), QStringLiteral("b.jpeg")));
        for (const char* name : {"image.png", "IMG_1.HEIC", "scan.tif", "scan.tiff", "web.webp", "photo.avif"})
            QVERIFY(QDir::match(files->nameFilters(), QString::fromLatin1(name)));
        QVERIFY(!QDir::match(files->nameFilters(), QStringLiteral("image.gif")));
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("PicturePreview")));
    }

    // The program stores nothing between runs: the picture dialog, used and
    // closed, leaves no settings file behind.
    void pictureDialogLeavesNoSettingsBehind()
    {
        const QString picture = writeJpeg("seen.jpg", 12, 9);
        {
            // The inner block matters: QFileDialog saves its settings when it is destroyed, so the
            // dialog must be gone before the settings folder is searched.
            OpenPictureDialog dialog(&form());
            dialog.setDirectory(Q(program_->desktop.path().string()));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, "seen.jpg");
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.selectedFiles(), QStringList{picture});
        }
        // QSettings may put off writing until the event loop runs, so pending events are handled
        // before looking for files.
        QCoreApplication::processEvents();
        QStringList written;
        // The whole folder is walked, so a file of any name fails the test, and the comparison
        // prints its path.
        for (const auto& entry : fs::recursive_directory_iterator(configHome_->path()))
            written << Q(entry.path().string());
        QCOMPARE(written, QStringList());
    }

    // A file already in the list, by its own path or another way to it, is
    // not added again: its row is selected, and a batch resizes it once.
    void aFileAlreadyListedIsSelectedNotAddedAgain()
    {
        const QString a = writeJpeg("a.jpg", 60, 40);
        const QString b = writeJpeg("b.jpg", 60, 40);
        // The link's target is relative and resolves beside the link itself, to the a.jpg written
        // above.
        fs::create_symlink("a.jpg", program_->desktop.file("link.jpg"));
        QStringList chosen = {a, b};
        // The chooser captures the list by reference, so assigning to chosen later changes what
        // the next click returns.
        form().setPictureChooser([&] { return std::optional<QStringList>(chosen); });
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.jpg"}));

        // The "/./" spells the path to b.jpg differently without changing the file. b.jpg is row
        // 1, and that row ends up selected even though c.jpg is added in the same go.
        chosen = {Q(program_->desktop.path().string() + "/./b.jpg"), writeJpeg("c.jpg", 60, 40)};
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        QCOMPARE(form().imageList().selectedRow(), 1);
        chosen = {Q(program_->desktop.file("link.jpg")), a};
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QCOMPARE(rowNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        QCOMPARE(form().imageList().selectedRow(), 0);
        QVERIFY(program_->errors.isEmpty());

        clickOption("RadioButton1"); // overwrite
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        QVERIFY(commandEnded());
        // Six paths were chosen in all, but they lead to three files, so three are started.
        QCOMPARE(startedNames().size(), std::size_t(3));
    }

    // While a batch runs, the ways of adding are closed, and a drop or a
    // folder that comes in anyway is reported, never dropped without a word.
    void addingIsClosedWhileABatchRuns()
    {
        form().AddImages({writeJpeg("one_held.jpg", 60, 40)});
        const QString later = writeJpeg("later.jpg", 60, 40);
        // Counts the chooser's calls, which tells a click that was ignored from one that opened
        // the chooser and added nothing.
        int chooserRuns = 0;
        form().setPictureChooser([&] {
            ++chooserRuns;
            return std::optional<QStringList>(QStringList{later});
        });
        form().commands().setJobs(1);
        QTest::mouseClick(ui().SpeedButton1, Qt::LeftButton);
        // Everything up to the release needs the batch to be still running, so the test waits here
        // until one photo is held.
        QVERIFY(holding(1));

        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        QTest::mouseClick(ui().SpeedButton4, Qt::LeftButton);
        QCOMPARE(chooserRuns, 0);
        QVERIFY(!program_->windows->Form3.isVisible());
        QVERIFY(!ui().Addimagefiles1->isEnabled());
        QVERIFY(!ui().Addimagesfromfolder1->isEnabled());
        QVERIFY(!testkit::DropOn(form(), {QUrl::fromLocalFile(later)})); // the drag is refused
        QVERIFY(!form().acceptDrops());
        // The folder browser, if left open from before, says why it adds nothing.
        QVERIFY(program_->errors.isEmpty());
        // Shown directly, because its button is closed during the batch; this stands for a browser
        // opened earlier.
        program_->windows->Form3.show();
        QTest::mouseClick(program_->windows->Form3.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(program_->errors.size(), 1);
        QVERIFY2(program_->errors[0].contains(later), qPrintable(program_->errors[0]));
        QCOMPARE(form().imageList().count(), 1);

        // Without this release the batch could not finish and the wait below would fail.
        held_->release();
        QVERIFY(commandEnded());
        QVERIFY(ui().SpeedButton3->isEnabled() && ui().SpeedButton4->isEnabled());
        QVERIFY(ui().Addimagefiles1->isEnabled() && form().acceptDrops());
        QTest::mouseClick(ui().SpeedButton3, Qt::LeftButton);
        // Only the new photo is listed: the row of the photo the batch has finished is gone.
        QCOMPARE(rowNames(), QStringList{"later.jpg"});
    }

    // Re-adding a folder after a run: the files named as another file's
    // result with the current suffix come in unticked, and can be ticked.
    void reAddingAFolderLeavesTheLastResultsUnticked()
    {
        fs::create_directory(program_->desktop.file("album"));
        // With the suffix "_small", photo_small.jpg is the result name of photo.jpg, and
        // photo_small_small.jpg that of photo_small.jpg. other-web.jpg matches only once the
        // suffix is "-web".
        for (const char* name : {"album/photo.jpg", "album/photo_small.jpg", "album/photo_small_small.jpg",
                                 "album/other.jpg", "album/elsewhere_small.jpg", "album/other-web.jpg"})
            writeJpeg(name, 60, 40);
        // This source lies outside the album and is listed first. elsewhere_small.jpg is still
        // left unticked, so the rule looks at rows already in the list and not just at the folder
        // being added.
        form().AddImages({writeJpeg("elsewhere.jpg", 60, 40)});
        QVERIFY(addFromFolder("album"));
        QCOMPARE(rowNames(), (QStringList{"elsewhere.jpg", "elsewhere_small.jpg", "other-web.jpg", "other.jpg",
                                          "photo.jpg", "photo_small.jpg", "photo_small_small.jpg"}));
        QStringList unticked;
        for (int row = 0; row < form().imageList().count(); ++row)
            if (!form().imageList().row(row).ticked)
                unticked << Q(form().imageList().row(row).name);
        QCOMPARE(unticked, (QStringList{"elsewhere_small.jpg", "photo_small.jpg", "photo_small_small.jpg"}));

        // The rule follows the suffix as typed.
        screen_.answers = {true};
        // Removing all rows asks a question first; the answer set just above lets it go through.
        // The list must be empty, or the second scan would meet rows it already has.
        ui().Removeallimages1->trigger();
        // Cleared first, since typed keys would otherwise be added to the suffix already there.
        ui().Edit1->clear();
        QTest::keyClicks(ui().Edit1, "-web");
        QVERIFY(addFromFolder("album"));
        unticked.clear();
        for (int row = 0; row < form().imageList().count(); ++row)
            if (!form().imageList().row(row).ticked)
                unticked << Q(form().imageList().row(row).name);
        // The same files now split differently: other-web.jpg is other.jpg plus "-web", and the
        // "_small" names come in ticked.
        QCOMPARE(unticked, QStringList{"other-web.jpg"});

        // An unticked row ticks as any other: Space on its row.
        QTreeView* view = ui().ListView1;
        // The window has to be active for the click to give the list keyboard focus before Space
        // is pressed.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // Looked up by name, so the test does not depend on where sorting puts the row.
        const int row = rowNames().indexOf("other-web.jpg");
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(form().imageList().index(row, 0)).center());
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(form().imageList().row(row).ticked);
    }
};

QTEST_MAIN(MainWindowAddingTest)
#include "unit1_adding_test.moc"
