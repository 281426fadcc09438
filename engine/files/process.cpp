#include "engine/files/process.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kestrova {

unsigned OpenMissingStandardStreams()
{
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is `fd` itself, as the ones below it are open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened != fd)
            std::_Exit(EXIT_FAILURE);
        closed |= 1u << fd;
    }
    return closed;
}

} // namespace kestrova
