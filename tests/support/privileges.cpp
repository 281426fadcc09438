/*
 * Runs a caller's function in a forked child that has given up root, and carries the text it
 * returns back through a pipe. The parent reads to the end of the pipe and then reaps the child.
 */
#include "privileges.h"

#include <cerrno>
#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova::testkit {

bool RunningAsRoot() { return ::geteuid() == 0; }

std::string AsUnprivilegedUser(const std::function<std::string()>& call)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "(no pipe to the child)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        // Groups change while the process is still root; after setresuid it would no longer be
        // allowed to change them.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobodyGroup, kNobodyGroup, kNobodyGroup) != 0 ||
            ::setresuid(kNobodyUser, kNobodyUser, kNobodyUser) != 0)
            result = "(the child could not become nobody)";
        else
            try {
                result = call();
            } catch (const std::exception& error) {
                result = std::string("(the call threw: ") + error.what() + ")";
            }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t written = ::write(channel[1], result.data() + done, result.size() - done);
            if (written <= 0)
                break;
            done += std::size_t(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    // Reading comes before waitpid: a child with more text than the pipe holds blocks in write
    // until the parent reads.
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got > 0)
            result.append(buffer, std::size_t(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    ::close(channel[0]);
    // After a failed fork the parent held the only write end, so the loop above ended at once.
    if (child < 0)
        return "(no child process)";
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

} // namespace kestrova::testkit
