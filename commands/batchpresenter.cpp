/*
 * Puts the state and the result of a batch into translated words and hands them to the message
 * boxes and the progress bar. A batch begins with started(), which resets what the bar is taken to
 * show and stores the sentence saying where the files go. showProgress() compares against that
 * remembered state, and showEnd() puts the stored sentence into its closing box. The row numbers
 * in a batch's end index both the paths and the outcomes, so the two vectors must be in the same
 * row order.
 */
#include "batchpresenter.h"

#include "commands/problemwording.h"

#include "commands/listedtext.h"
#include "commands/summarytext.h"
#include "engine/files/paths.h"
#include "imagelist/imagelistmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace kestrova {

namespace {

// The notice after a stopped batch, and where the files resized went (`wentTo`).
QString StoppedText(int resized, const QString& wentTo)
{
    // With nothing resized there is no place to name, so `wentTo` is left out.
    if (resized == 0)
        return QCoreApplication::translate("ResizeCommands",
                                           "Resize stopped: no image was resized; every image is still in the list.");
    if (resized == 1)
        return QCoreApplication::translate("ResizeCommands",
                                           "Resize stopped: 1 image was resized; the others are still in the list.") +
               QLatin1Char(' ') + wentTo;
    return QCoreApplication::translate("ResizeCommands",
                                       "Resize stopped: %1 images were resized; the others are still in the list.")
               .arg(resized) +
           QLatin1Char(' ') + wentTo;
}

// A span of time as a person says it: "40 s", "3 min 5 s", "2 h 10 min".
QString DurationText(std::chrono::seconds span)
{
    // A negative span counts as 0, so no minus sign reaches the user.
    const long long total = std::max<long long>(0, span.count());
    if (total < 60)
        return QCoreApplication::translate("ResizeCommands", "%1 s").arg(total);
    if (total < 3600)
        return QCoreApplication::translate("ResizeCommands", "%1 min %2 s").arg(total / 60).arg(total % 60);
    // 7805 s is 2 h with 605 s over, which gives "2 h 10 min"; the last 5 s are dropped.
    return QCoreApplication::translate("ResizeCommands", "%1 h %2 min").arg(total / 3600).arg(total % 3600 / 60);
}

// The time a batch took; a batch of less than half a second took "under 1 s".
QString TookText(std::chrono::seconds took)
{
    // The span holds whole seconds, so a very short batch arrives as 0 and would otherwise read "0
    // s".
    if (took.count() <= 0)
        return QCoreApplication::translate("ResizeCommands", "under 1 s");
    return DurationText(took);
}

// Two byte counts in one unit: kilobytes, or megabytes with one decimal once
// the larger is 10 MB or more.
std::pair<QString, QString> BytesTexts(std::uint64_t before, std::uint64_t after)
{
    // The larger count picks the unit for both, so the two can be compared at a glance: 12 MB
    // before and 3 MB after read "12.0 MB" and "3.0 MB". At one byte under 10 MB both are still in
    // kilobytes.
    if (std::max(before, after) < 10u * 1024 * 1024)
        return {KbLabelRoundedDown(before), KbLabelRoundedDown(after)};
    const auto megabytes = [](std::uint64_t bytes) {
        return QCoreApplication::translate("ResizeCommands", "%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
    };
    return {megabytes(before), megabytes(after)};
}

// The message that refuses a batch into a folder where results of `plan`
// would share a name, listing each name with the sources that would write it.
QString SharedNamesText(const batch::BatchPlan& plan)
{
    const std::vector<ResizeJob>& jobs = plan.jobs;
    // The first shared name is read without a test, so `plan` must hold at least one. The folder
    // of its job stands for the whole batch in the message.
    const std::string& folder = jobs[plan.sharedNames.front().first].options.outputFolder;
    QStringList lines;
    for (const batch::SharedName& shared : plan.sharedNames) {
        QString line = FromFileSystem(jobs[shared.first].destination.name) + QStringLiteral(": \"") +
                       FromFileSystem(jobs[shared.first].source) + QLatin1Char('"');
        const std::vector<std::size_t>& later = shared.later;
        // The last source is joined with "and", those before it with commas. One first source and
        // two later ones give: x.jpg: "a/x.png", "b/x.png" and "c/x.jpg".
        for (std::size_t k = 0; k < later.size(); ++k)
            line += (k + 1 == later.size() ? QStringLiteral(" and \"") : QStringLiteral(", \"")) +
                    FromFileSystem(jobs[later[k]].source) + QLatin1Char('"');
        lines << line;
    }
    // A file name pattern can cause the clash by itself, so its message also offers changing the
    // pattern. The other message names the folder instead.
    if (batch::NamedByPattern(jobs[plan.sharedNames.front().first].options))
        return ListedText(QCoreApplication::translate("ResizeCommands",
                                                      "The file name pattern would give some images the same name, "
                                                      "one replacing the other, so no image was resized. Change the "
                                                      "pattern, or untick all but one image of each name:"),
                          lines);
    return ListedText(
        QCoreApplication::translate("ResizeCommands",
                                    "Some images would be saved under the same name in \"%1\", one replacing the "
                                    "other, so no image was resized. Untick all but one image of each name:")
            .arg(FromFileSystem(WithoutTrailingSlash(folder))),
        lines);
}

// What a batch wrote and kept, how long it took, and where the files went
// (`wentTo`): the sentences after the completion box's first line.
QString CompletedText(const batch::SessionEnd& end, const QString& wentTo)
{
    // `end.written` includes the originals kept: 5 written with 2 kept is told below as 3 images
    // written and 2 originals kept. So 0 here means that none was kept either, and the rest has
    // nothing to tell.
    if (end.written == 0)
        return QCoreApplication::translate("ResizeCommands", "No image was written.");
    // An original kept because it was smaller is no image written.
    const int written = end.written - end.kept;
    const QString took = TookText(end.took);
    const auto [before, after] = BytesTexts(end.bytesBefore, end.bytesAfter);
    // In the plural text, arg(written) fills %1 first; the call with three texts then fills the
    // lowest places left, %2 to %4. Swapping the two calls would put the time where the count
    // belongs.
    QString text =
        written == 0 ? QCoreApplication::translate("ResizeCommands", "No image was written in %1: %2 before, %3 now.")
                           .arg(took, before, after)
        : written == 1
            ? QCoreApplication::translate("ResizeCommands", "1 image was written in %1: %2 before, %3 now.")
                  .arg(took, before, after)
            : QCoreApplication::translate("ResizeCommands", "%1 images were written in %2: %3 before, %4 now.")
                  .arg(written)
                  .arg(took, before, after);
    // With no original kept, no sentence is added.
    if (end.kept == 1)
        text += QLatin1Char(' ') +
                QCoreApplication::translate("ResizeCommands", "1 original was kept as it was, being the smaller.");
    else if (end.kept > 1)
        text += QLatin1Char(' ') +
                QCoreApplication::translate("ResizeCommands", "%1 originals were kept as they were, being the smaller.")
                    .arg(end.kept);
    // Kept originals went nowhere.
    return written == 0 ? text : text + QLatin1Char(' ') + wentTo;
}

} // namespace

QString BatchPresenter::warningsNote(const batch::SessionEnd& end, const std::vector<std::string>& paths,
                                     const std::vector<batch::FileResult>& outcomes)
{
    // Collects the lines first and adds the heading at the end, so a batch without warnings gives
    // "" and showEnd() can leave the part out. A file with several warnings gets a line for each,
    // with its name repeated.
    QString note;
    for (const int row : end.warned)
        for (const std::string& warning : outcomes[std::size_t(row)].result.warnings)
            note += QStringLiteral("\n") +
                    QString::fromStdString(ExtractFileName(paths[std::size_t(row)]) + ": " + warning);
    return note.isEmpty() ? note : QCoreApplication::translate("ResizeCommands", "Written with a warning:") + note;
}

namespace {

// The rows that failed while the batch went on, a line each with why.
QString FailuresText(const batch::SessionEnd& end, const std::vector<std::string>& paths,
                     const std::vector<batch::FileResult>& outcomes)
{
    QStringList lines;
    // The second value of a failure is its row, used to look up both the name and the reason.
    for (const auto& failure : end.failures) {
        const std::size_t row = std::size_t(failure.second);
        lines << FromFileSystem(ExtractFileName(paths[row])) + QStringLiteral(": ") +
                     QString::fromStdString(FailureReason(outcomes[row]));
    }
    const qsizetype count = lines.size();
    return ListedText(
        count == 1
            ? QCoreApplication::translate("ResizeCommands", "1 image could not be resized; it stays in the list:")
            : QCoreApplication::translate("ResizeCommands", "%1 images could not be resized; they stay in the list:")
                  .arg(count),
        lines);
}

} // namespace

// File names come in the system's own encoding, which decodeName() undoes; fromStdString() would
// read the bytes as UTF-8 whatever that encoding is.
QString FromFileSystem(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// toStdString() gives UTF-8, so the text goes back into a QString with fromStdString(), as
// FailuresText() does, and not with FromFileSystem().
std::string FailureReason(const batch::FileResult& outcome) { return FailureReasonText(outcome.failure).toStdString(); }

std::string WrittenNote(const batch::FileResult& outcome)
{
    return batch::ResultSizeText(outcome.result) + ", " + KbTextRoundedDown(outcome.bytes);
}

void BatchPresenter::started(const ResizeOptions& options)
{
    // -1 can't equal a maximum of 1 or more, so the first progress of a batch sets the maximum
    // even when the last batch had the same number of files.
    shownMaximum_ = -1;
    shownValue_ = 0;
    wentTo_ = SummaryText::wentTo(options, QDir::homePath());
}

void BatchPresenter::showProgress(const std::optional<batch::SessionProgress>& progress)
{
    // Once a failure stops the batch, or "Stop" is asked, the bar shows no
    // more progress.
    if (!progress)
        return;
    const int all = progress->all;
    // The maximum is at least 1, because a Qt progress bar whose minimum and maximum are both 0
    // shows a busy state instead of a position. It is set before the value, which could otherwise
    // lie outside the bar's old range.
    if (std::max(1, all) != shownMaximum_)
        progress_.setMaximum(shownMaximum_ = std::max(1, all));
    if (progress->done != shownValue_)
        progress_.setValue(shownValue_ = progress->done);
    // The text is set on each call that has progress, as the time left can change while the count
    // stands still. Without an estimate the count stands alone, as in "3 of 10".
    if (progress->left)
        progress_.setStatusText(QCoreApplication::translate("ResizeCommands", "%1 of %2, about %3 left")
                                    .arg(progress->done)
                                    .arg(all)
                                    .arg(DurationText(*progress->left)));
    else
        progress_.setStatusText(QCoreApplication::translate("ResizeCommands", "%1 of %2").arg(progress->done).arg(all));
}

void BatchPresenter::clearProgress(bool keepPosition)
{
    // The remembered value is not reset here, so started() must run before the next
    // showProgress(). Otherwise a count equal to the last one shown would be skipped while the bar
    // stands at 0.
    if (!keepPosition)
        progress_.setValue(0);
    progress_.setStatusText(QString());
}

void BatchPresenter::showNoImages()
{
    boxes_.error(QCoreApplication::translate("ResizeCommands", "There is no images in the list to resize"));
}

void BatchPresenter::showProblem(const std::string& problem) { boxes_.error(QString::fromStdString(problem)); }

void BatchPresenter::showRefusal(const batch::BatchPlan& plan)
{
    const batch::BatchProblem& problem = plan.problem;
    // The kinds differ in where their words come from: some bring a finished sentence, shared
    // names are worded from the plan's jobs, and an output folder's fault from its failure. With
    // no default case, a compiler that checks enum switches can point out a kind added later.
    switch (problem.kind) {
    case batch::BatchProblem::Kind::None:
        return;
    case batch::BatchProblem::Kind::Suffix:
    case batch::BatchProblem::Kind::SourceInOutputFolder:
    case batch::BatchProblem::Kind::Sizes:
        showProblem(problem.message);
        return;
    // SharedNamesText() reads the first entry of the plan's shared names, so a plan with this kind
    // must hold one.
    case batch::BatchProblem::Kind::SharedNames:
        boxes_.error(SharedNamesText(plan));
        return;
    case batch::BatchProblem::Kind::OutputFolder:
        // The added text begins with the full stop that ends the failure's own wording.
        boxes_.error(WindowWording(problem.failure) +
                     QCoreApplication::translate(
                         "ResizeCommands", ". No image was resized. Choose another folder under \"Advanced options\", "
                                           "or untick \"Save into folder\" to save beside the originals."));
        return;
    }
}

void BatchPresenter::showEnd(const batch::SessionEnd& end, const std::vector<std::string>& paths,
                             const std::vector<batch::FileResult>& outcomes)
{
    // The files written with a warning are named under the batch's own message.
    const QString warnings = warningsNote(end, paths, outcomes);
    const QString afterMessage = warnings.isEmpty() ? QString() : QStringLiteral("\n\n") + warnings;
    // The rows taken off the list are counted as the images resized. This number serves the texts
    // of a stopped batch; a finished one counts from `end.written`.
    const int resized = int(end.removedRows.size());
    // The order matters: a batch that went on past failures and was then stopped must reach the
    // second branch, or its failures would not be listed. That box is an error, while a plain stop
    // gets an information box. When no branch applies no box appears and the warnings are not
    // shown here; warningsNote() is public, so a caller can still get them.
    if (end.completed)
        boxes_.information(QCoreApplication::translate("ResizeCommands", "Resize operation completed") +
                           QStringLiteral("\n\n") + CompletedText(end, wentTo_) + afterMessage);
    else if (end.wentOnPastFailures)
        boxes_.error(FailuresText(end, paths, outcomes) + QStringLiteral("\n\n") +
                     (end.stopped ? StoppedText(resized, wentTo_) : CompletedText(end, wentTo_)) + afterMessage);
    else if (end.stopped)
        boxes_.information(StoppedText(resized, wentTo_) + afterMessage);
}

} // namespace kestrova
