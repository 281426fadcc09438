#include "unit1.h"

#include "commands/summarytext.h"
#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"
#include "engine/folderscan.h"
#include "engine/resize.h"
#include "engine/thumbnail.h"
#include "ui/formarea.h"
#include "ui/formstyle.h"
#include "ui/picturedialog.h"
#include "ui/placement.h"
#include "ui_Unit1.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <algorithm>
#include <memory>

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

// The list's name column, in a list of the form's width.
constexpr int kNameColumnWidth = 160;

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
    // A window with the system menu and the minimise button only; above other
    // windows until the advanced options say otherwise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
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
    view->setColumnWidth(ImageListModel::NameColumn, kNameColumnWidth);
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

    commands_->setFailureReport([this](const FileError& error, const QString& note) {
        Guard([&] {
            ErrorMessage message = FileErrorMessage(error);
            if (!note.isEmpty())
                message.details << QString() << note.split(QLatin1Char('\n'));
            errorReport_->Show(message);
        });
    });
    commands_->setEndNotice([this] { CommandEnded(); });
    commands_->setRunningRowNotice([this](int row) { ui_->ListView1->followRow(row); });

    ConnectOptions();
    ConnectCommands();
    MarkFocusedControls(this);
    setAcceptDrops(true);
    FitTextWidths(this);
    // A larger window gives its room to the list; the options keep their places.
    auto* area = new FormArea(*this);
    const Qt::Edges allEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    area->anchor(ui_->Bevel1, allEdges);
    area->anchor(ui_->ListView1, allEdges);
    for (QWidget* bottomLine : std::initializer_list<QWidget*>{ui_->SummaryLabel, ui_->ProgressBar1, ui_->Label3})
        area->anchor(bottomLine, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    // A wider list gives its width to the names.
    listDesignedWidth_ = view->width();
    view->installEventFilter(this);
    // The group titles as the form names them, for the choices in force there.
    groupTitles_ = {ui_->Label4->text(), ui_->Label5->text(), ui_->Label8->text()};
    ShowInForce();
    CentreOnScreen(this);
}

TForm1::~TForm1()
{
    options_.setChangeNotice(nullptr);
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
    disconnect(optionsRefresh_);
    if (!preview)
        return;
    const auto refresh = [this] { Guard([this] { commands_->RefreshPreview(); }); };
    optionsRefresh_ = connect(this, &TForm1::optionsChanged, this, refresh);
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
                Change(action);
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
            [this](const QString& text) { Change([&] { options_.setSuffix(text); }); });
    options_.setChangeNotice([this] { emit optionsChanged(); });
    connect(this, &TForm1::optionsChanged, this, &TForm1::ShowOptions);
    connect(this, &TForm1::optionsChanged, this, &TForm1::ShowInForce);
}

namespace {

// Shows `text` on one line of `label`, widened up to the x of `right` and cut
// in the middle past it; the whole text on hover when it is cut.
void ShowOneLine(QLabel* label, const QString& text, int right)
{
    const int room = std::max(0, right - label->x());
    const QFontMetrics metrics = label->fontMetrics();
    const QString shown = metrics.elidedText(text, Qt::ElideMiddle, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    label->resize(std::max(label->width(), std::min(room, label->sizeHint().width())), label->height());
}

} // namespace

void TForm1::ShowInForce()
{
    // During a batch, the batch's own options; they were fixed as it started.
    const ResizeOptions* running = commands_->batchOptions();
    const ResizeOptions options = running ? *running : options_.CurrentResizeOptions();
    const QString home = QDir::homePath();
    const SummaryText::GroupTitle titles[] = {SummaryText::sizeGroup(options), SummaryText::qualityGroup(options),
                                              SummaryText::outputGroup(options, home)};
    QLabel* const labels[] = {ui_->Label4, ui_->Label5, ui_->Label8};
    // The titles keep within the options' frame.
    const int titleRight = ui_->Bevel2->geometry().right() - 4;
    for (int group = 0; group < 3; ++group) {
        const bool inForce = !titles[group].text.isEmpty();
        ShowOneLine(labels[group], inForce ? titles[group].text : groupTitles_[group], titleRight);
    }
    ShowEnabled(titles[0].setAside, titles[1].setAside);
    // The line wraps onto a second line where it must; a long folder is cut in the middle.
    QLabel* summary = ui_->SummaryLabel;
    const QString line = SummaryText::line(options, home);
    const QString shown = summary->fontMetrics().elidedText(line, Qt::ElideMiddle, 2 * summary->width() - 40);
    summary->setText(shown);
    summary->setToolTip(shown == line ? QString() : line);
}

void TForm1::ShowEnabled(bool sizeSetAside, bool qualitySetAside)
{
    const bool running = commands_->isBatchRunning();
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->SpeedButton3, ui_->SpeedButton4, ui_->RadioButton1,
                                                            ui_->RadioButton2, ui_->Edit1})
        control->setEnabled(!running);
    // A rule of the advanced options in force over a group sets its buttons aside.
    ui_->Panel3->setEnabled(!running && !sizeSetAside);
    ui_->Panel2->setEnabled(!running && !qualitySetAside);
    for (QAction* action : {ui_->Addimagefiles1, ui_->Addimagesfromfolder1})
        action->setEnabled(!running);
    setAcceptDrops(!running);
}

void TForm1::ShowOptions()
{
    if (writingOptions_)
        return;
    const QScopedValueRollback<bool> showing(showingOptions_, true);
    const auto select = [](QRadioButton* button) { button->setChecked(true); };
    // Selects the button of `chosen` among its group's, given in the order of the choices.
    const auto selectOf = [&](auto chosen, std::initializer_list<QRadioButton*> buttons) {
        select(buttons.begin()[int(chosen)]);
    };
    selectOf(options_.sizeChoice(), {ui_->RadioButton8, ui_->RadioButton9, ui_->RadioButton10, ui_->RadioButton12});
    const std::initializer_list<QRadioButton*> qualityButtons = {
        ui_->RadioButton3, ui_->RadioButton4, ui_->RadioButton5, ui_->RadioButton6, ui_->RadioButton7};
    selectOf(options_.qualityChoice(), qualityButtons);
    // Saving into a folder is a third way beside the two output modes: while
    // it is on, neither of their buttons is shown selected.
    QRadioButton* overwrite = ui_->RadioButton1;
    QRadioButton* withSuffix = ui_->RadioButton2;
    if (options_.saveIntoFolder()) {
        QButtonGroup* modes = overwrite->group();
        modes->setExclusive(false); // an exclusive group keeps one button selected
        overwrite->setChecked(false);
        withSuffix->setChecked(false);
        modes->setExclusive(true);
    } else {
        select(options_.outputMode() == OutputMode::Overwrite ? overwrite : withSuffix);
    }
    // Set only when it differs: setting the text moves the cursor.
    if (ui_->Edit1->text() != options_.suffix())
        ui_->Edit1->setText(options_.suffix());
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
    // controls hold still until it ends, and the line says the batch's
    // options. The list stays usable (ticks count).
    ShowInForce();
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

QRect TForm1::optionsArea() const
{
    QRect area;
    for (const QWidget* frame : {ui_->Bevel2, ui_->Bevel4, ui_->Bevel3})
        area |= frame->geometry();
    return QRect(ui_->Bevel2->parentWidget()->mapTo(this, area.topLeft()), area.size());
}

void TForm1::SpeedButton6Click()
{
    if (!advancedOptions_)
        return;
    if (!advancedOptions_->isVisible())
        PlaceBesideMainWindow(*advancedOptions_, *this, optionsArea(), advancedOptions_->size());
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

bool TForm1::AddImages(const QStringList& paths)
{
    if (list_.rowsLocked() && !paths.isEmpty()) {
        Guard([&] { errorReport_->Show(BusyMessage(paths)); });
        return false;
    }
    return StartAdding(paths, [this](const ImageAdder::Outcome&, const std::vector<FileError>& failures) {
        if (!failures.empty())
            errorReport_->Show(NotAddedMessage(failures));
    });
}

bool TForm1::StartAdding(const QStringList& paths, AddingDone finish)
{
    std::vector<std::string> files;
    files.reserve(std::size_t(paths.size()));
    for (const QString& path : paths)
        files.push_back(ToFileSystemPath(path));
    return StartAdding(std::move(files), std::move(finish));
}

bool TForm1::StartAdding(std::vector<std::string> files, AddingDone finish, ImageAdder::RowAdded rowAdded)
{
    auto succeeded = std::make_shared<bool>(true);
    const bool doneNow = adder_.Add(
        std::move(files),
        [this, finish = std::move(finish), succeeded](ImageAdder::Outcome outcome) {
            // A file that cannot be read does not keep the others out; all are reported at the end.
            std::vector<FileError> failures;
            for (ImageAdder::NotAdded& failed : outcome.failed)
                failures.emplace_back(std::move(failed.path), std::move(failed.failure));
            *succeeded = Guard([&] { finish(outcome, failures); }) && failures.empty();
        },
        std::move(rowAdded));
    // An add that goes on in later turns of the event loop reports its own failures.
    return !doneNow || *succeeded;
}

bool TForm1::ScanFolder(const QString& folder)
{
    std::vector<std::string> files;
    if (!Guard([&] { files = ListFolderPhotos(ToFileSystemPath(folder)); }))
        return false;
    if (list_.rowsLocked()) {
        QStringList paths;
        for (const std::string& file : files)
            paths << FromFileSystemPath(file);
        return AddImages(paths); // says that nothing can be added now
    }
    ResizeOptions saved = options_.CurrentResizeOptions();
    saved.mode = OutputMode::WithSuffix;
    ImageAdder::RowAdded rowAdded;
    // With a suffix that names no result, no file can be a result.
    if (SuffixProblem(saved.suffix).empty())
        rowAdded = [earlier = std::make_shared<EarlierResults>(list_, saved)](int row) { earlier->Added(row); };
    return StartAdding(
        std::move(files),
        [this, folder](const ImageAdder::Outcome&, const std::vector<FileError>& failures) {
            if (!failures.empty())
                errorReport_->Show(NotAddedMessage(folder, failures));
        },
        std::move(rowAdded));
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
    if (watched == ui_->ListView1 && event->type() == QEvent::Resize)
        ui_->ListView1->setColumnWidth(ImageListModel::NameColumn,
                                       kNameColumnWidth + std::max(0, ui_->ListView1->width() - listDesignedWidth_));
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
