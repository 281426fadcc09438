/*
 * Runs the command line program through a shell and gathers its exit code and both streams:
 * standard output through a pipe, drained before the shell is waited for, standard error through a
 * file in the folder, deleted once read.
 */
#include "cli/cli_fixture.h"

#include "support/fixtures.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace kestrova::testkit {

CliRun RunCli(const std::string& folder, const std::string& arguments, const std::string& launcher)
{
    const std::string errFile = folder + "/.stderr";
    const std::string command =
        "cd '" + folder + "' && " + launcher + " '" KESTROVA_CLI "' " + arguments + " 2>'" + errFile + "'";
    CliRun run{};
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    // -1 marks a shell that did not exit normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = ReadBytes(errFile);
    run.err.assign(err.begin(), err.end());
    std::filesystem::remove(errFile);
    return run;
}

} // namespace kestrova::testkit
