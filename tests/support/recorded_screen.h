// What the commands show or ask, written down in order, with the answers a
// test scripts: the message boxes, the progress bar and the preview label in
// one log.
#pragma once

#include "commands/commandhooks.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::testkit {

struct RecordedScreen final : MessageBoxes, ProgressDisplay, TextDisplay {
    std::vector<std::string> log;
    std::deque<bool> answers; // scripted "&Yes" (true) / "&No" (false) answers; "&No" when none is left
    QString label;
    std::function<void()> whileInformationShows; // runs while a notice "waits" for its OK

    void error(const QString& text) override { log.push_back("error: " + text.toStdString()); }
    void information(const QString& text) override
    {
        log.push_back("information: " + text.toStdString());
        if (whileInformationShows)
            whileInformationShows();
    }
    bool warningYesNo(const QString& text) override
    {
        log.push_back("warning: " + text.toStdString());
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void setMaximum(int maximum) override { log.push_back("maximum " + std::to_string(maximum)); }
    void setValue(int value) override { log.push_back("position " + std::to_string(value)); }
    // What the progress bar said, in order (apart from the log).
    std::vector<std::string> statusTexts;
    void setStatusText(const QString& text) override { statusTexts.push_back(text.toStdString()); }
    QString text() const override { return label; }
    void setText(const QString& text) override
    {
        label = text;
        log.push_back("label: " + text.toStdString());
    }
};

} // namespace kestrova::testkit
