#pragma once

#include <cstdint>
#include <string>

namespace kestrova {

// Everything up to and including the last '/', or "" when there is none.
std::string ExtractFilePath(const std::string& path);
// What follows the last '/'.
std::string ExtractFileName(const std::string& path);
// The text from the last '.', provided no '/' follows it; otherwise "".
std::string ExtractFileExt(const std::string& path);
// The name without its extension.
std::string removeext(const std::string& name);

// `folder` ending with one '/' ("" gives "/").
std::string WithTrailingSlash(std::string folder);
// `folder` without the '/' at its end, which would make a call follow a link
// at the name ("/" stays "/").
std::string WithoutTrailingSlash(std::string folder);

// A byte count as whole kilobytes followed by " Kb" (1023 bytes give "0 Kb").
std::string KbTextRoundedDown(std::uint64_t bytes);

} // namespace kestrova
