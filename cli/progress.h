#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace kestrova::cli {

// A duration as m:ss, or h:mm:ss from an hour on; whole seconds, rounded down.
std::string DurationText(std::chrono::steady_clock::duration duration);

// "3 of 16 files, 0:05 elapsed, about 0:20 left": the time left is estimated
// from the pace so far, and left out until the first file is done.
std::string ProgressText(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed);

// One line on a terminal that shows how far a batch has got, redrawn in place.
// A line that is not shown writes nothing at all.
class ProgressLine {
public:
    ProgressLine(std::ostream& out, std::size_t total, bool shown);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Draws the line anew for `done` files.
    void show(std::size_t done);
    // Erases the line, so that other output starts on a clean line.
    void hide();

private:
    std::ostream& out_;
    std::size_t total_;
    bool shown_;
    bool visible_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace kestrova::cli
