#pragma once

#include <string>

namespace kestrova::cli {

// `name` as a terminal line can show it: unchanged when it holds no control
// character, otherwise quoted as `ls` does, in single quotes with each control
// character written as $'\n' ('a'$'\n''b.jpg').
std::string QuotedName(const std::string& name);

// `text` with every occurrence of `name` quoted (QuotedName) and any other
// control character shown as '?', so that one message stays one line.
std::string WithNameQuoted(std::string text, const std::string& name);

} // namespace kestrova::cli
