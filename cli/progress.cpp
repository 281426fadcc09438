/*
 * Words a batch's progress and keeps it on a single terminal line. Drawing starts by erasing the
 * line, so a shorter text leaves no tail of a longer one. The object remembers whether a line is
 * drawn; other output should follow a hide, which the destructor also does.
 */
#include "progress.h"

#include <cstdio>

namespace kestrova::cli {

namespace {

// Back to the start of the line, then clear to its end.
const char* const kEraseLine = "\r\033[K";

} // namespace

std::string DurationText(std::chrono::steady_clock::duration duration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    char text[32];
    // 3725 s gives 1, 62 % 60 = 2 and 5, so "1:02:05"; 3599 s is still "59:59".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

std::string ProgressText(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed)
{
    std::string text = std::to_string(done) + " of " + std::to_string(total) + (total == 1 ? " file, " : " files, ") +
                       DurationText(elapsed) + " elapsed";
    // The first test avoids a division by zero, the second leaves out the estimate once no file
    // remains. For 3 of 16 files in 6 s, the pace is 2 s a file and the 13 left take "0:26".
    if (done > 0 && done < total) {
        const std::chrono::duration<double> perFile = elapsed / double(done);
        const auto left =
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(perFile * double(total - done));
        text += ", about " + DurationText(left) + " left";
    }
    return text;
}

ProgressLine::ProgressLine(std::ostream& out, std::size_t total, bool shown)
    : out_(out), total_(total), shown_(shown), start_(std::chrono::steady_clock::now())
{
}

ProgressLine::~ProgressLine() { hide(); }

void ProgressLine::show(std::size_t done)
{
    if (!shown_)
        return;
    out_ << kEraseLine << ProgressText(done, total_, std::chrono::steady_clock::now() - start_) << std::flush;
    visible_ = true;
}

void ProgressLine::hide()
{
    // Keeps the escape codes out of output where no line is drawn, and lets the destructor follow
    // an earlier hide without writing again.
    if (!visible_)
        return;
    out_ << kEraseLine << std::flush;
    visible_ = false;
}

} // namespace kestrova::cli
