#include "lines.h"

#include <algorithm>
#include <cstdio>

namespace kestrova::cli {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The C escape of a control character, as in $'\n'.
std::string Escape(unsigned char c)
{
    switch (c) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default: {
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", c);
        return octal;
    }
    }
}

} // namespace

std::string QuotedName(const std::string& name)
{
    if (std::none_of(name.begin(), name.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
        return name;
    std::string quoted = "'";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte))
            quoted += "'$'" + Escape(byte) + "''";
        else if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    // A name that ends in a control character needs no empty quotes after it.
    if (quoted.size() >= 3 && quoted.compare(quoted.size() - 3, 3, "'''") == 0)
        quoted.resize(quoted.size() - 2);
    return quoted;
}

std::string WithNameQuoted(std::string text, const std::string& name)
{
    const std::string quoted = QuotedName(name);
    if (!name.empty() && quoted != name)
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + quoted.size()))
            text.replace(at, name.size(), quoted);
    std::string shown;
    shown.reserve(text.size());
    // Control characters are left only where the quoting did not reach, and
    // inside quoted names they are already written out.
    for (const char c : text)
        shown += IsControl(static_cast<unsigned char>(c)) ? '?' : c;
    return shown;
}

} // namespace kestrova::cli
