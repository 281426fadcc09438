#include "outputfolder.h"

#include "engine/base/errors.h"
#include "engine/files/filedescriptor.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kestrova::batch {

namespace {

// Whether a file can be made in the existing folder `folder`, or the errno
// that says why not: a file with no name where the file system makes one
// (nothing is left even if the process dies), else a named one, removed at once.
int ProbeWrite(const std::string& folder)
{
    FileDescriptor unnamed(::open(WithoutTrailingSlash(folder).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (unnamed.get() >= 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    const std::string pattern = WithTrailingSlash(folder) + ".kestrova-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor named(::mkostemp(name.data(), O_CLOEXEC));
    if (named.get() < 0)
        return errno;
    ::unlink(name.data());
    return 0;
}

} // namespace

void PrepareOutputFolder(const std::string& folder)
{
    const std::string shown = "Cannot save into the folder \"" + WithoutTrailingSlash(folder) + "\": ";
    try {
        ForceDirectories(folder);
    } catch (const Error& error) {
        throw Error(shown + "it cannot be made (" + error.what() + ")");
    }
    if (const int problem = ProbeWrite(folder); problem != 0)
        throw Error(shown + "files cannot be written in it (" + std::generic_category().message(problem) + ")");
}

} // namespace kestrova::batch
