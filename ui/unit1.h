#pragma once

#include "commands/listcommands.h"
#include "commands/resizecommands.h"
#include "imagelist/imagelistmodel.h"
#include "options/resizeoptionmodel.h"
#include "ui/errorreport.h"
#include "ui/qtcommandhooks.h"

#include <QIcon>
#include <QList>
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
    // After a batch or a preview: "Resize" back, and a close asked for meanwhile.
    void CommandEnded();
    // While a batch runs, nothing can be added and no option can change.
    void ShowBatchRunning(bool running);
    // "Stop" was heard: the button says so until the running files are done.
    void ShowStopping();
    // Adds `file`, or selects its row when it is in the list already.
    // Returns whether a row was added.
    bool AddOrSelect(const std::string& file);
    // Adds each of `paths` that can be read; the failures of the others are
    // appended to `failures`. Returns the rows added.
    std::vector<int> AddReadable(const QStringList& paths, std::vector<FileError>& failures);
    // Unticks the rows of `added` named as another row's result with the current suffix.
    void UntickEarlierResults(const std::vector<int>& added);

    std::unique_ptr<Ui::TForm1> ui_;
    QMenu* PopupMenu1 = nullptr;
    QList<QIcon> imageList1_;
    ResizeOptionModel options_;
    ImageListModel list_;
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
};

} // namespace kestrova
