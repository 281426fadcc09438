#pragma once

#include "commands/listcommands.h"
#include "commands/resizecommands.h"
#include "imagelist/imageadder.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"
#include "ui/errorreport.h"
#include "ui/qtcommandhooks.h"

#include <QIcon>
#include <QList>
#include <QScopedValueRollback>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace Ui {
class TForm1;
}

namespace kestrova {

// The sponsor line's link: its host is a build setting, its path and query fixed.
QUrl SponsorLink();
// The sponsor line's text.
QString SponsorText();

// Whether a dropped path is taken: its text, lower-cased, contains ".jpeg" or
// ".jpg", or the extension of one of the other formats read (".png", ".webp",
// ".tif", ".heic", ".heif", ".hif", ".avif").
bool QualifiesAsDroppedPhoto(const QString& path);

// The main window: the options, the image list and its commands, and the three
// ways of adding images. Closing it ends the program.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `lowColourScreen`: the screen shows 8 bits per pixel or fewer (read once at start-up).
    explicit TForm1(bool lowColourScreen, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows that "Advanced options" and "Add from folder" show.
    void setAuxiliaryWindows(QWidget* advancedOptions, QWidget* folderBrowser);
    // The window where "Calculate" shows its picture; it follows the options
    // and the selected row while it is open. Null before the window goes.
    void setPreviewDisplay(PreviewDisplay* preview);

    ResizeOptionModel& options() { return options_; }
    ImageListModel& imageList() { return list_; }
    ResizeCommands& commands() { return *commands_; }
    ErrorReport& errorReport() { return *errorReport_; }
    Ui::TForm1& ui() { return *ui_; }
    // The option groups and the command buttons, in this window's coordinates:
    // a window opened beside this one leaves them uncovered where it can.
    QRect optionsArea() const;
    QMenu* popupMenu() { return PopupMenu1; }
    // The five pictures of the list and its menu.
    const QList<QIcon>& ImageList1() const { return imageList1_; }

    // Adds every "*.jpg" file and photo in another format of `folder` that can be read; the others are
    // reported together, in one message that names each and says why. A file
    // named as another listed or added file's result with the current suffix
    // (a last run's "photo_small.jpg" beside "photo.jpg") comes in unticked.
    // Returns false when the folder or a file could not be read (and was reported).
    bool ScanFolder(const QString& folder);
    // Adds every file that can be read, in order; the others are reported
    // together, in one message that names each and says why. Every way of
    // adding files (the picture dialog, a drop, the command line, another
    // start's files) comes here. A file already in the list is not added
    // again: its row is selected. While a batch or preview runs nothing is
    // added, and the report says so. Returns false when a file failed or
    // nothing could be added.
    bool AddImages(const QStringList& paths);
    // What a drop of these URLs on the window does.
    void HandleDroppedFiles(const QList<QUrl>& urls);

    // Replaceable for tests: the picture dialog (nullopt when cancelled), the
    // error report and the way a link is opened.
    void setPictureChooser(std::function<std::optional<QStringList>()> chooser)
    {
        choosePictures_ = std::move(chooser);
    }
    void setErrorReport(std::unique_ptr<ErrorReport> report) { errorReport_ = std::move(report); }
    void setLinkOpener(std::function<void(const QUrl&)> opener) { openLink_ = std::move(opener); }
    void setMessageBoxes(MessageBoxes& boxes);

    // The handlers of the controls.
    void SpeedButton1Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void Addimagefiles1Click();
    void Addimagesfromfolder1Click();
    void Label3Click();

signals:
    // A batch has started (true) or ended (false).
    void batchRunningChanged(bool running);
    // The option model's choices have changed.
    void optionsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectOptions();
    void ConnectCommands();
    // Runs a handler's body through the error report.
    template <class Body> bool Guard(Body&& body) { return RunGuarded(*errorReport_, std::forward<Body>(body)); }
    // Runs an option control's handler, which passes its value to the option
    // model; not while the controls are being set to show the model.
    template <class Body> void Change(Body&& body)
    {
        if (showingOptions_)
            return;
        const QScopedValueRollback<bool> writing(writingOptions_, true);
        Guard(std::forward<Body>(body));
    }
    // Sets the option controls to show the option model's choices.
    void ShowOptions();
    // After a batch or a preview: "Resize" back, and a close asked for meanwhile.
    void CommandEnded();
    // While a batch runs, nothing can be added and no option can change.
    void ShowBatchRunning(bool running);
    // The choices in force: the group titles that name an advanced rule over
    // them, and the line that says what "Resize" does (during a batch, the
    // batch's options).
    void ShowInForce();
    // The controls enabled as a batch and the rules in force allow: a group
    // set aside by an advanced rule in force keeps its buttons disabled.
    void ShowEnabled(bool sizeSetAside, bool qualitySetAside);
    // "Stop" was heard: the button says so until the running files are done.
    void ShowStopping();
    // What is done once every file of an add was tried: the rows added, and
    // the failures of the files that could not be.
    using AddingDone = std::function<void(const ImageAdder::Outcome&, const std::vector<FileError>&)>;
    // Adds each of `paths` that can be read through the adder, then calls
    // `finish` through the guard. Returns false when `finish` was called at
    // once and a file failed or the guard caught a failure.
    bool StartAdding(const QStringList& paths, AddingDone finish);
    bool StartAdding(std::vector<std::string> files, AddingDone finish, ImageAdder::RowAdded rowAdded = nullptr);

    std::unique_ptr<Ui::TForm1> ui_;
    QMenu* PopupMenu1 = nullptr;
    QList<QIcon> imageList1_;
    ResizeOptionModel options_;
    ImageListModel list_;
    ImageAdder adder_{list_};
    QtMessageBoxes qtBoxes_;
    NoticesUntilClosing boxes_;
    ProgressBarDisplay progress_;
    LabelDisplay previewLabel_;
    std::unique_ptr<ResizeCommands> commands_;
    ListCommands listCommands_;
    std::unique_ptr<ErrorReport> errorReport_;
    std::function<std::optional<QStringList>()> choosePictures_;
    std::function<void(const QUrl&)> openLink_;
    QWidget* advancedOptions_ = nullptr;
    QWidget* folderBrowser_ = nullptr;
    bool closeRequested_ = false;
    QMetaObject::Connection selectionRefresh_;
    QMetaObject::Connection optionsRefresh_;
    bool showingOptions_ = false;
    bool writingOptions_ = false;
    int listDesignedWidth_ = 0;
    QStringList groupTitles_; // the size, quality and output groups', as the form names them
};

} // namespace kestrova
