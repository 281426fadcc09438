#pragma once

#include "pathlist.h"

#include "engine/rules/jobs.h"

#include <CLI/CLI.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {
struct OptionDeclaration;
}

namespace kestrova::cli {

// What a command line asks for.
struct Request {
    ResizeOptions options;
    bool preview = false;
    int jobs = 1;
    bool quiet = false;
    std::vector<std::string> paths;
    PathRules rules;
    std::string listFile;
    bool nulSeparated = false;
    int memoryLimitMegabytes = 0; // 0: the program's own limit
};

// kestrova-cli's options: the resize choices of the option table, and the
// run's own (where the results go, which files, how many at once).
class CommandLine {
public:
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Reads the arguments into request(), the preset they name under them.
    // nullopt: the run may start; else the exit code, after the help, the
    // version or what is wrong was printed.
    std::optional<int> parse(int argc, char** argv);
    const Request& request() const { return request_; }
    // The usage, shown after a fault found once the paths are read.
    std::string help() const { return app_.help(); }

private:
    bool given(const std::string& name) const;
    // The resize options: the defaults, under the preset, under the options given.
    std::optional<int> ReadResizeOptions();

    CLI::App app_;
    Request request_;
    // The declared options on the command line, and the text given to each.
    std::vector<std::pair<const OptionDeclaration*, CLI::Option*>> declared_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, bool> flags_;
    bool overwrite_ = false;
    std::string presetName_;
};

} // namespace kestrova::cli
