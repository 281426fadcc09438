#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace kestrova::testkit {

// The unprivileged user and group that the system calls "nobody".
constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;

bool RunningAsRoot();

// Runs `call` in a child process that has become the user and group nobody with
// no supplementary groups (only root can do this), and gives back the text it
// returned, or a text that says why the child could not run it.
std::string AsUnprivilegedUser(const std::function<std::string()>& call);

} // namespace kestrova::testkit
