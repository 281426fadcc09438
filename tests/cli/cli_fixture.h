// Runs kestrova-cli as a shell would, for the command line's tests.
#pragma once

#include <string>

namespace kestrova::testkit {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs kestrova-cli with `arguments` (already shell-quoted) inside `folder`,
// through `launcher` when given (a command that runs the one after it).
CliRun RunCli(const std::string& folder, const std::string& arguments, const std::string& launcher = "");

} // namespace kestrova::testkit
