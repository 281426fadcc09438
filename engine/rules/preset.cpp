/*
 * Keeps resize choices as text files and turns them back into options, with the option table
 * deciding which keys exist and how each value reads and writes. ReadPreset takes a name to a
 * path, a size-limited read and ParsePreset, which checks the values but keeps them as text;
 * ApplyPreset later reads that text into the real options. Saving runs the other way, from
 * PresetOf to WritePreset, which lays out the entries with PresetText. Loading and saving both get
 * their path from PresetPath, so a refused name stops either before a file is touched.
 */
#include "engine/rules/preset.h"

#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"
#include "engine/rules/optiontable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace kestrova {

namespace {

// A preset is a few hundred bytes; anything near this is no preset.
constexpr std::uint64_t kMaxPresetBytes = 64 * 1024;
const std::string kPresetExtension = ".preset";

std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs count as blanks. Once a non-blank is found the search from the end
    // cannot fail: " a b\t" gives first 1 and last 3, so 3 characters, "a b".
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

const PresetEntry* Preset::find(const std::string& key) const
{
    // The pointer returned leads into `entries`, so adding an entry may invalidate it.
    for (const PresetEntry& entry : entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

const std::vector<std::string>& PresetKeys()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const OptionDeclaration& option : ResizeOptionTable())
            names.push_back(option.key);
        return names;
    }();
    return keys;
}

Preset ParsePreset(const std::string& text, const std::string& fileName)
{
    Preset preset;
    // An index rather than a pointer, because push_back may move the entries.
    std::size_t rule = std::string::npos; // the entry that chose the size rule
    ResizeOptions scratch;                // where each value is tried
    std::size_t start = 0;
    // `start` ends past the text whether or not the last line has a newline: for "a\nb" it goes 0,
    // 2, 4 and the loop stops at size 3. A final newline adds no extra line.
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(start, end - start);
        start = end + 1;
        // Accepts CRLF line ends; Trimmed would leave the '\r' in the value.
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        const auto fail = [&](const std::string& why) {
            return Error(fileName + ":" + std::to_string(line) + ": " + why);
        };
        // Comes before comments are skipped, so a NUL inside a comment is refused too.
        if (content.find('\0') != std::string::npos)
            throw fail("a NUL character: this is not a preset file");
        content = Trimmed(content);
        if (content.empty() || content.front() == '#')
            continue;
        // The first '=' splits the line, so "k = a=b" gives the value "a=b". A '#' after the start
        // of a line is likewise part of the value.
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos)
            throw fail("\"" + content + "\" is not KEY = VALUE");
        PresetEntry entry{Trimmed(content.substr(0, equals)), Trimmed(content.substr(equals + 1)), line};
        const OptionDeclaration* option = OptionNamed(entry.key);
        if (!option)
            throw fail("unknown key \"" + entry.key + "\"");
        if (const PresetEntry* earlier = preset.find(entry.key))
            throw fail("\"" + entry.key + "\" is given twice (first on line " + std::to_string(earlier->line) + ")");
        // The same key twice was caught above, so the two keys named here differ.
        if (option->choosesSizeRule && rule != std::string::npos)
            throw fail("\"" + entry.key + "\" and \"" + preset.entries[rule].key + "\" (line " +
                       std::to_string(preset.entries[rule].line) + ") both choose the size rule");
        if (std::string problem = option->read(entry.value, scratch); !problem.empty())
            throw fail(entry.key + ": " + problem);
        // The index the entry is about to get from the push_back below.
        if (option->choosesSizeRule)
            rule = preset.entries.size();
        preset.entries.push_back(std::move(entry));
    }
    return preset;
}

std::string PresetText(const Preset& preset)
{
    // The heading starts with '#', so ParsePreset skips it when the file is read back.
    std::string text = "# Kestrova preset: KEY = VALUE, as kestrova-cli's options (man kestrova-cli)\n";
    for (const PresetEntry& entry : preset.entries)
        text += entry.key + " = " + entry.value + "\n";
    return text;
}

void ApplyPresetEntry(const PresetEntry& entry, ResizeOptions& options)
{
    const OptionDeclaration* option = OptionNamed(entry.key);
    if (!option)
        throw Error("unknown preset key \"" + entry.key + "\"");
    if (std::string problem = option->read(entry.value, options); !problem.empty())
        throw Error(entry.key + ": " + problem);
}

void ApplyPreset(const Preset& preset, ResizeOptions& options)
{
    // Entries take effect one by one: if one throws, those before it have already changed
    // `options`.
    for (const PresetEntry& entry : preset.entries)
        ApplyPresetEntry(entry, options);
}

Preset PresetOf(const ResizeOptions& options)
{
    Preset preset;
    // An option whose `write` gives nullopt gets no entry, which is how the size rules not chosen
    // stay out.
    for (const OptionDeclaration& option : ResizeOptionTable())
        if (std::optional<std::string> value = option.write(options))
            preset.entries.push_back({option.key, std::move(*value), 0});
    return preset;
}

std::string PresetNameProblem(const std::string& name)
{
    if (name.empty())
        return "A preset needs a name";
    if (name == "." || name == "..")
        return "\"" + name + "\" cannot name a preset";
    if (name.find('/') != std::string::npos)
        return "A preset's name cannot hold '/'";
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would be refused as control characters.
    if (std::any_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }))
        return "A preset's name cannot hold control characters";
    return {};
}

std::string PresetFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            throw Error("Cannot find the presets folder: neither XDG_CONFIG_HOME nor HOME is set");
        base = std::string(home) + "/.config";
    }
    return WithTrailingSlash(base) + "kestrova/presets/";
}

std::string PresetPath(const std::string& folder, const std::string& name)
{
    if (std::string problem = PresetNameProblem(name); !problem.empty())
        throw Error(problem);
    return folder + name + kPresetExtension;
}

std::vector<std::string> PresetNames(const std::string& folder)
{
    std::vector<std::string> names;
    // Closes the folder on every way out. Any failure to open it, not just a missing folder, gives
    // an empty list.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string file = entry->d_name;
        // The `<=` passes over a file called just ".preset", whose name would be empty, and keeps
        // the subtraction from wrapping. For "a.preset", 8 - 7 = 1, so the name is "a".
        if (file.size() <= kPresetExtension.size() ||
            file.compare(file.size() - kPresetExtension.size(), kPresetExtension.size(), kPresetExtension) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - kPresetExtension.size());
        // The check PresetPath makes, so a listed name can be passed to it without an error;
        // "..preset" would give "." and is left out.
        if (PresetNameProblem(name).empty())
            names.push_back(name);
    }
    // readdir promises no order; this one goes by bytes, so capitals come before small ASCII
    // letters.
    std::sort(names.begin(), names.end());
    return names;
}

Preset ReadPreset(const std::string& folder, const std::string& name)
{
    const std::string path = PresetPath(folder, name);
    // Any other fault (a link loop, a folder that cannot be entered) is
    // named by the read.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        throw Error("No preset named \"" + name + "\" (no file \"" + path + "\")");
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, kMaxPresetBytes);
    return ParsePreset(std::string(bytes.begin(), bytes.end()), path);
}

void WritePreset(const std::string& folder, const std::string& name, const Preset& preset)
{
    const std::string path = PresetPath(folder, name);
    const std::string text = PresetText(preset);
    // The name is checked and the text complete by now, so a refused name creates no folder.
    ForceDirectories(folder);
    ReplaceFileContents(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace kestrova
