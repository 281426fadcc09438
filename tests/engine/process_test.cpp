#include "engine/files/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova {
namespace {

// In a child whose descriptors in `closed` are shut, the exit status of: 0 when
// after OpenMissingStandardStreams each of 0, 1 and 2 is open, each one that
// was closed is /dev/null and is named in its result, and the next file opened
// gets a number above 2.
int ChildStatusWithClosed(const std::vector<int>& closed)
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int fd : closed)
            ::close(fd);
        const unsigned reported = OpenMissingStandardStreams();
        struct stat null {};
        ::stat("/dev/null", &null);
        for (int fd = 0; fd <= 2; ++fd) {
            struct stat info {};
            if (::fstat(fd, &info) != 0)
                ::_exit(10 + fd);
            const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
            if (wasClosed && !(S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev))
                ::_exit(20 + fd);
            if (wasClosed != ((reported >> fd & 1u) != 0))
                ::_exit(40 + fd);
        }
        const int next = ::open("/dev/null", O_RDONLY);
        ::_exit(next > 2 ? 0 : 30);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OpenMissingStandardStreams, PutsDevNullWhereAStandardStreamIsClosed)
{
    const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {1, 2}, {0, 2}, {0, 1, 2}};
    for (const auto& closed : cases)
        EXPECT_EQ(ChildStatusWithClosed(closed), 0) << ::testing::PrintToString(closed);
}

} // namespace
} // namespace kestrova
