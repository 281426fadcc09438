#include "unit1.h"

#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"
#include "engine/folderscan.h"
#include "engine/resize.h"
#include "engine/thumbnail.h"
#include "ui/formstyle.h"
#include "ui/picturedialog.h"
#include "ui_Unit1.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <set>

// The pictures are compiled into this library; a static library's resources
// must be registered by hand, and from outside any namespace.
static void RegisterPictures() { Q_INIT_RESOURCE(kestrova); }

namespace kestrova {

namespace {

std::unique_ptr<Ui::TForm1> SetUpControls(QWidget* form)
{
    RegisterPictures();
    auto ui = std::make_unique<Ui::TForm1>();
    ui->setupUi(form);
    return ui;
}

// Where the file system's byte form of a path is needed.
std::string ToFileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromFileSystemPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// At most this many files are named in one message; the rest are counted.
constexpr int kNamesShown = 20;

// `heading`, then a line for each of the first kNamesShown of `lines` and a
// count of the others.
ErrorMessage ListedMessage(const QString& heading, const QStringList& lines)
{
    ErrorMessage message{heading, lines.mid(0, kNamesShown)};
    if (lines.size() > kNamesShown)
        message.details
            << QCoreApplication::translate("kestrova::TForm1", "and %1 more").arg(lines.size() - kNamesShown);
    return message;
}

// The files that could not be added, one line each: how `nameOf` names the
// file, and why.
QStringList NotAddedLines(const std::vector<FileError>& failures, QString (*nameOf)(const std::string& path))
{
    QStringList lines;
    for (const FileError& failure : failures) {
        QString line = nameOf(failure.path()) + QStringLiteral(": ") + QString::fromLocal8Bit(failure.what());
        if (failure.failure().kind == Failure::Kind::Codec && !failure.detail().empty())
            line += QStringLiteral(" (") + QString::fromLocal8Bit(failure.detail().c_str()) + QLatin1Char(')');
        lines << line;
    }
    return lines;
}

// The files a folder scan could not add: each by its name in the folder.
ErrorMessage NotAddedMessage(const QString& folder, const std::vector<FileError>& failures)
{
    return ListedMessage(
        failures.size() == 1
            ? QCoreApplication::translate("kestrova::TForm1", "1 file of \"%1\" could not be added").arg(folder)
            : QCoreApplication::translate("kestrova::TForm1", "%1 files of \"%2\" could not be added")
                  .arg(qsizetype(failures.size()))
                  .arg(folder),
        NotAddedLines(failures, [](const std::string& path) { return FromFileSystemPath(ExtractFileName(path)); }));
}

// The files given one by one that could not be added: one alone as any failure
// on a file is shown, several each by its path, as they may come from
// different folders.
ErrorMessage NotAddedMessage(const std::vector<FileError>& failures)
{
    if (failures.size() == 1)
        return FileErrorMessage(failures.front());
    return ListedMessage(
        QCoreApplication::translate("kestrova::TForm1", "%1 files could not be added").arg(qsizetype(failures.size())),
        NotAddedLines(failures, FromFileSystemPath));
}

// The files that could not be added because the list is busy.
ErrorMessage BusyMessage(const QStringList& paths)
{
    return ListedMessage(
        QCoreApplication::translate("kestrova::TForm1",
                                    "Images cannot be added while a resize runs; add these again once it has ended"),
        paths);
}

} // namespace

QUrl SponsorLink()
{
    QUrl link;
    link.setScheme(QStringLiteral("https"));
    link.setHost(QStringLiteral(KESTROVA_SPONSOR_HOST));
    link.setPath(QStringLiteral("/affiliates/idevaffiliate.php"));
    link.setQuery(QStringLiteral("id=101"));
    return link;
}

QString SponsorText()
{
    return QCoreApplication::translate("kestrova::TForm1",
                                       "This software has been provided free to you by %1 - Click HERE to discover "
                                       "how to make a full time passive income")
        .arg(QStringLiteral(KESTROVA_SPONSOR_HOST));
}

bool QualifiesAsDroppedPhoto(const QString& path)
{
    // Only ASCII letters are lowered, as the drop rule asks.
    QByteArray lowered = path.toUtf8();
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    for (const char* extension : {".jpeg", ".jpg", ".png", ".webp", ".tif", ".heic", ".heif", ".hif", ".avif"})
        if (lowered.contains(extension))
            return true;
    return false;
}

TForm1::TForm1(bool lowColourScreen, QWidget* parent)
    : QWidget(parent), ui_(SetUpControls(this)), qtBoxes_(this), boxes_(&qtBoxes_), progress_(ui_->ProgressBar1),
      previewLabel_(ui_->Label11), commands_(std::make_unique<ResizeCommands>(
                                       options_, list_, boxes_, progress_, previewLabel_, lowColourScreen, TempFolder)),
      listCommands_(list_, boxes_, [this] { return commands_->isBusy(); }),
      errorReport_(std::make_unique<MessageBoxErrorReport>(this)),
      openLink_([](const QUrl& link) { QDesktopServices::openUrl(link); })
{
    setObjectName(QStringLiteral("Form1"));
    // A fixed window with the system menu and the minimise button only; above
    // other windows until the advanced options say otherwise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(609, 479);
    ApplyWindowColour(this);
    for (QWidget* panel : {ui_->Panel2, ui_->Panel3})
        panel->setAutoFillBackground(false);

    choosePictures_ = [this]() -> std::optional<QStringList> {
        OpenPictureDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFiles();
    };

    imageList1_ = {QIcon(QStringLiteral(":/icons/list-add-folder.png")),
                   QIcon(QStringLiteral(":/icons/list-add-images.png")),
                   QIcon(QStringLiteral(":/icons/list-check-all.png")),
                   QIcon(QStringLiteral(":/icons/list-remove.png")), QIcon(QStringLiteral(":/icons/list-row.png"))};
    list_.setRowIcon(imageList1_[ImageRow{}.icon]);

    QTreeView* view = ui_->ListView1;
    view->setModel(&list_);
    view->setSelectionModel(list_.selectionModel());
    view->header()->setSectionsClickable(false);
    view->header()->setSectionsMovable(false);
    view->header()->setStretchLastSection(false);
    // Room for the rows' thumbnails.
    view->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    view->setColumnWidth(ImageListModel::NameColumn, 160);
    view->setColumnWidth(ImageListModel::DimensionsColumn, 80);
    view->setColumnWidth(ImageListModel::SizeColumn, 70);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui_->Addimagefiles1);
    PopupMenu1->addAction(ui_->Addimagesfromfolder1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(ui_->Removeselectedimage1);
    PopupMenu1->addAction(ui_->Removeallimages1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    PopupMenu1->addAction(ui_->Checkallimages1);
    PopupMenu1->addAction(ui_->Uncheckallimages1);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });

    ui_->Label3->setText(SponsorText());
    QPalette sponsor = ui_->Label3->palette();
    sponsor.setColor(QPalette::WindowText, Qt::blue);
    ui_->Label3->setPalette(sponsor);
    QFont sponsorFont = ui_->Label3->font();
    sponsorFont.setUnderline(true);
    ui_->Label3->setFont(sponsorFont);
    ui_->Label3->installEventFilter(this);

    commands_->setFailureReport(
        [this](const FileError& error) { Guard([&] { errorReport_->Show(FileErrorMessage(error)); }); });
    commands_->setEndNotice([this] { CommandEnded(); });
    commands_->setRunningRowNotice([this](int row) { ui_->ListView1->followRow(row); });

    ConnectOptions();
    ConnectCommands();
    MarkFocusedButtons(this);
    setAcceptDrops(true);
    FitTextWidths(this);
    CentreOnScreen(this);
}

TForm1::~TForm1()
{
    // The rows and options go after the commands: nothing may refresh then.
    setPreviewDisplay(nullptr);
}

void TForm1::setAuxiliaryWindows(QWidget* advancedOptions, QWidget* folderBrowser)
{
    advancedOptions_ = advancedOptions;
    folderBrowser_ = folderBrowser;
}

void TForm1::setPreviewDisplay(PreviewDisplay* preview)
{
    commands_->setPreviewDisplay(preview);
    disconnect(selectionRefresh_);
    options_.setChangeNotice(nullptr);
    if (!preview)
        return;
    const auto refresh = [this] { Guard([this] { commands_->RefreshPreview(); }); };
    options_.setChangeNotice(refresh);
    selectionRefresh_ = connect(list_.selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh);
}

void TForm1::setMessageBoxes(MessageBoxes& boxes) { boxes_.setTarget(&boxes); }

void TForm1::ConnectOptions()
{
    // Qt's automatic exclusivity spans every radio button beneath the same
    // parent, panels included: the output-mode buttons on the window itself
    // would share it with the size and quality buttons and stop excluding each
    // other. Each group says its members outright.
    // Tab enters a group at its selected button; the arrow keys move inside.
    const auto makeGroup = [this](std::initializer_list<QRadioButton*> buttons) {
        auto* group = new QButtonGroup(this);
        for (QRadioButton* button : buttons) {
            group->addButton(button);
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
        connect(group, &QButtonGroup::buttonToggled, this, [](QAbstractButton* button, bool selected) {
            button->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
        });
    };
    makeGroup({ui_->RadioButton8, ui_->RadioButton9, ui_->RadioButton10, ui_->RadioButton12});
    makeGroup({ui_->RadioButton3, ui_->RadioButton4, ui_->RadioButton5, ui_->RadioButton6, ui_->RadioButton7});
    makeGroup({ui_->RadioButton1, ui_->RadioButton2});

    // A radio button acts only when it becomes selected.
    const auto onSelected = [this](QRadioButton* button, auto&& action) {
        connect(button, &QRadioButton::toggled, this, [this, action](bool selected) {
            if (selected)
                Guard(action);
        });
    };
    onSelected(ui_->RadioButton8, [this] { options_.setSizeChoice(SizeChoice::Size200); });
    onSelected(ui_->RadioButton9, [this] { options_.setSizeChoice(SizeChoice::Size400); });
    onSelected(ui_->RadioButton10, [this] { options_.setSizeChoice(SizeChoice::Size600); });
    onSelected(ui_->RadioButton12, [this] {
        options_.setSizeChoice(SizeChoice::Custom);
        SpeedButton6Click();
    });
    onSelected(ui_->RadioButton3, [this] { options_.setQualityChoice(QualityChoice::Low); });
    onSelected(ui_->RadioButton4, [this] { options_.setQualityChoice(QualityChoice::Medium); });
    onSelected(ui_->RadioButton5, [this] { options_.setQualityChoice(QualityChoice::Normal); });
    onSelected(ui_->RadioButton6, [this] { options_.setQualityChoice(QualityChoice::High); });
    onSelected(ui_->RadioButton7, [this] {
        options_.setQualityChoice(QualityChoice::Custom);
        SpeedButton6Click();
    });
    onSelected(ui_->RadioButton1, [this] { options_.setOutputMode(OutputMode::Overwrite); });
    onSelected(ui_->RadioButton2, [this] { options_.setOutputMode(OutputMode::WithSuffix); });
    connect(ui_->Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { Guard([&] { options_.setSuffix(text); }); });
}

void TForm1::ConnectCommands()
{
    // The flat buttons take the focus by Tab only; Space presses them as any
    // button, and so do Enter and Return here.
    for (QToolButton* button :
         {ui_->SpeedButton6, ui_->SpeedButton5, ui_->SpeedButton1, ui_->SpeedButton3, ui_->SpeedButton4})
        button->installEventFilter(this);
    // Delete in the list does what the menu's "Remove selected image" does.
    ui_->Removeselectedimage1->setShortcut(QKeySequence::Delete);
    ui_->Removeselectedimage1->setShortcutContext(Qt::WidgetShortcut);
    ui_->ListView1->addAction(ui_->Removeselectedimage1);
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(ui_->SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(ui_->SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(ui_->SpeedButton3, &QToolButton::clicked, this, &TForm1::Addimagefiles1Click);
    connect(ui_->SpeedButton4, &QToolButton::clicked, this, &TForm1::Addimagesfromfolder1Click);
    connect(ui_->Addimagefiles1, &QAction::triggered, this, &TForm1::Addimagefiles1Click);
    connect(ui_->Addimagesfromfolder1, &QAction::triggered, this, &TForm1::Addimagesfromfolder1Click);
    connect(ui_->Removeselectedimage1, &QAction::triggered, this,
            [this] { Guard([this] { listCommands_.Removeselectedimage1Click(); }); });
    connect(ui_->Removeallimages1, &QAction::triggered, this,
            [this] { Guard([this] { listCommands_.Removeallimages1Click(); }); });
    connect(ui_->Checkallimages1, &QAction::triggered, this,
            [this] { Guard([this] { listCommands_.Checkallimages1Click(); }); });
    connect(ui_->Uncheckallimages1, &QAction::triggered, this,
            [this] { Guard([this] { listCommands_.Uncheckallimages1Click(); }); });
}

void TForm1::SpeedButton1Click()
{
    if (commands_->isBatchRunning()) {
        commands_->StopBatch();
        ShowStopping();
        return;
    }
    Guard([this] { commands_->SpeedButton1Click(); });
    if (commands_->isBatchRunning()) {
        ui_->SpeedButton1->setText(tr("Stop"));
        ShowBatchRunning(true);
    }
}

void TForm1::ShowStopping()
{
    if (!commands_->isBatchRunning())
        return;
    ui_->SpeedButton1->setText(tr("Stopping..."));
    ui_->SpeedButton1->setEnabled(false);
}

void TForm1::ShowBatchRunning(bool running)
{
    // A batch keeps the options of its start: the size, quality and output
    // controls hold still until it ends. The list stays usable (ticks count).
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui_->SpeedButton3, ui_->SpeedButton4, ui_->Panel3, ui_->Panel2,
                                         ui_->RadioButton1, ui_->RadioButton2, ui_->Edit1})
        control->setEnabled(!running);
    for (QAction* action : {ui_->Addimagefiles1, ui_->Addimagesfromfolder1})
        action->setEnabled(!running);
    setAcceptDrops(!running);
    emit batchRunningChanged(running);
}

void TForm1::SpeedButton5Click()
{
    Guard([this] { commands_->SpeedButton5Click(); });
}

void TForm1::CommandEnded()
{
    ui_->SpeedButton1->setText(tr("Resize"));
    ui_->SpeedButton1->setEnabled(true);
    ShowBatchRunning(false);
    if (closeRequested_ && !commands_->isBusy())
        close();
}

void TForm1::SpeedButton6Click()
{
    if (advancedOptions_)
        ShowInFront(advancedOptions_);
}

void TForm1::Addimagesfromfolder1Click()
{
    if (folderBrowser_)
        ShowInFront(folderBrowser_);
}

void TForm1::Addimagefiles1Click()
{
    Guard([this] {
        if (const std::optional<QStringList> chosen = choosePictures_())
            AddImages(*chosen);
    });
}

bool TForm1::AddOrSelect(const std::string& file)
{
    if (const int listed = list_.RowOfFile(file); listed >= 0) {
        // The same file twice would be resized twice (shrunk twice, in place).
        list_.selectRow(listed);
        return false;
    }
    return list_.AddImage(file);
}

bool TForm1::AddImages(const QStringList& paths)
{
    if (list_.rowsLocked() && !paths.isEmpty()) {
        Guard([&] { errorReport_->Show(BusyMessage(paths)); });
        return false;
    }
    std::vector<FileError> failures;
    const bool finished = Guard([&] {
        AddReadable(paths, failures);
        if (!failures.empty())
            errorReport_->Show(NotAddedMessage(failures));
    });
    return finished && failures.empty();
}

std::vector<int> TForm1::AddReadable(const QStringList& paths, std::vector<FileError>& failures)
{
    // A file that cannot be read does not keep the others out.
    std::vector<int> added;
    for (const QString& path : paths) {
        const std::string file = ToFileSystemPath(path);
        try {
            if (NamingFile(file, [&] { return AddOrSelect(file); }))
                added.push_back(list_.count() - 1);
        } catch (const FileError& failure) {
            failures.push_back(failure);
        }
    }
    return added;
}

bool TForm1::ScanFolder(const QString& folder)
{
    QStringList paths;
    const bool listed = Guard([&] {
        for (const std::string& path : ListFolderPhotos(ToFileSystemPath(folder)))
            paths << FromFileSystemPath(path);
    });
    if (!listed)
        return false;
    if (list_.rowsLocked())
        return AddImages(paths); // says that nothing can be added now

    std::vector<FileError> failures;
    const bool finished = Guard([&] {
        UntickEarlierResults(AddReadable(paths, failures));
        if (!failures.empty())
            errorReport_->Show(NotAddedMessage(folder, failures));
    });
    return finished && failures.empty();
}

void TForm1::UntickEarlierResults(const std::vector<int>& added)
{
    ResizeOptions saved = options_.CurrentResizeOptions();
    saved.mode = OutputMode::WithSuffix;
    if (!SuffixProblem(saved.suffix).empty())
        return; // no file can be a result with this suffix
    // The names the rows' results get beside their sources, wherever they are.
    std::set<std::string> results;
    for (int row = 0; row < list_.count(); ++row)
        results.insert(DestinationFor(list_.row(row).path, saved).name);
    for (const int row : added)
        if (results.count(list_.row(row).name) != 0)
            list_.setTicked(row, false);
}

void TForm1::HandleDroppedFiles(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile() && QualifiesAsDroppedPhoto(url.toLocalFile()))
            paths << url.toLocalFile();
    AddImages(paths);
}

void TForm1::Label3Click()
{
    Guard([this] { openLink_(SponsorLink()); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (commands_->isBusy()) {
        // A batch stops: the running files finish, then the window closes.
        commands_->StopBatch();
        ShowStopping();
        if (!closeRequested_)
            setWindowTitle(windowTitle() + tr(" - closing after this file"));
        closeRequested_ = true;
        boxes_.setClosing();
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && !commands_->isBatchRunning())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    HandleDroppedFiles(event->mimeData()->urls());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->Label3 && event->type() == QEvent::MouseButtonRelease) {
        Label3Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrova
