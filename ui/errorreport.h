#pragma once

#include "commands/fileerror.h"
#include "commands/problemwording.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <new>

class QWidget;

namespace kestrova {

// What an error report shows, in parts, so that no one splits a joined text
// again: the error's own text, then the lines under it (a failure on one file
// gives the file's path, then libjpeg's description where there is one).
struct ErrorMessage {
    QString headline;
    QStringList details;
};

// The message's lines as they are, the headline first.
QString MessageLines(const ErrorMessage& message);

// Where an error that ends a command is shown. Every handler reaches it through
// RunGuarded, so no exception ever gets into Qt's event loop.
class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void Show(const ErrorMessage& message) = 0;
};

// The message as the report shows it: a full stop is added when the last
// character sorts after '.', so "JPEG error #53" gets one and "done." keeps its own.
QString WithFullStop(const QString& message);

// A failure on one file as the report shows it: its message, the path unless
// the message names it, and libjpeg's description where there is one.
ErrorMessage FileErrorMessage(const FileError& error);

// The program's own report: a modal box titled with the application's name,
// with a stop icon and "OK".
class MessageBoxErrorReport final : public ErrorReport {
public:
    explicit MessageBoxErrorReport(QWidget* parent = nullptr) : parent_(parent) {}
    void Show(const ErrorMessage& message) override;

private:
    QWidget* parent_;
};

// Runs a handler's body; whatever it throws goes to `report`, and the program
// goes on. Returns whether the body finished without an error.
template <class Body> bool RunGuarded(ErrorReport& report, Body&& body) noexcept
{
    try {
        try {
            body();
            return true;
        } catch (const FileError& error) {
            report.Show(FileErrorMessage(error));
        } catch (const std::bad_alloc&) {
            report.Show({WindowWording(Problem{ProblemKind::OutOfMemory, {}, {}}), {}});
        } catch (const std::exception& error) {
            report.Show({WindowWording(FailureOf(error)), {}});
        } catch (...) {
            report.Show({QCoreApplication::translate("kestrova::ErrorReport", "Unknown error"), {}});
        }
    } catch (...) {
        // The report itself failed (no memory for a box): nothing more can be shown.
    }
    return false;
}

} // namespace kestrova
