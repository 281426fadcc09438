#include "engine/rules/preset.h"

#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/files/paths.h"
#include "engine/rules/choicenames.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <limits>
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

// Reads `value` into `options`, or says why it cannot.
using ValueReader = std::function<std::string(const std::string& value, ResizeOptions& options)>;

std::string WholeNumber(const std::string& value, int min, int max, int& out)
{
    int number = 0;
    const char* first = value.data() + (value.size() > 1 && value.front() == '+' ? 1 : 0);
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || value.empty())
        return "\"" + value + "\" is not a whole number";
    if (number < min || number > max)
        return value + " is outside " + std::to_string(min) + " to " + std::to_string(max);
    out = number;
    return {};
}

std::string DecimalNumber(const std::string& value, double& out)
{
    double number = 0;
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(value.data(), last, number, std::chars_format::fixed);
    if (error != std::errc() || end != last || value.empty())
        return "\"" + value + "\" is not a decimal number";
    out = number;
    return {};
}

std::string Flag(const std::string& value, bool& out)
{
    if (value != "true" && value != "false")
        return "\"" + value + "\" is neither true nor false";
    out = value == "true";
    return {};
}

template <class Value>
std::string OneOf(const std::string& value, const std::vector<std::pair<std::string, Value>>& choices, Value& out)
{
    std::string names;
    for (const auto& [name, choice] : choices) {
        if (name == value) {
            out = choice;
            return {};
        }
        names += (names.empty() ? "" : ", ") + name;
    }
    return "\"" + value + "\" is not one of " + names;
}

const std::vector<std::pair<std::string, OutputMode>> kOutputModes = {{"suffix", OutputMode::WithSuffix},
                                                                      {"overwrite", OutputMode::Overwrite}};

// A size rule with its number: the number checked as the rule checks it.
std::string RuleNumber(const std::string& value, SizeRule rule, double SizeRequest::*field, ResizeOptions& options)
{
    SizeRequest request = options.sizing;
    request.rule = rule;
    if (std::string problem = DecimalNumber(value, request.*field); !problem.empty())
        return problem;
    if (std::string problem = SizeRequestProblem(request); !problem.empty())
        return problem;
    options.sizing = request;
    return {};
}

std::string Quality(const std::string& value, ResizeOptions& options)
{
    if (const std::optional<AutoQuality> level = ChoiceNamed(AutoQualityNames(), value)) {
        options.autoQuality = *level;
        options.quality = 100; // the ceiling
        return {};
    }
    int quality = 0;
    if (std::string problem = WholeNumber(value, 0, 100, quality); !problem.empty())
        return "\"" + value + "\" is not a quality: give 0 to 100, or auto, auto:high, auto:normal or auto:small";
    options.autoQuality = AutoQuality::Off;
    options.quality = quality;
    return {};
}

const std::vector<std::pair<std::string, ValueReader>>& Readers()
{
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    static const std::vector<std::pair<std::string, ValueReader>> readers = {
        {"size", [](const std::string& v, ResizeOptions& o) { return WholeNumber(v, 1, kMaxInt, o.size); }},
        {"side", [](const std::string& v, ResizeOptions& o) { return OneOf(v, SideNames(), o.sizing.rule); }},
        {"box", [](const std::string& v, ResizeOptions& o) { return ReadBox(v, o.sizing); }},
        {"scale", [](const std::string& v,
                     ResizeOptions& o) { return RuleNumber(v, SizeRule::Percent, &SizeRequest::percent, o); }},
        {"megapixels",
         [](const std::string& v, ResizeOptions& o) {
             return RuleNumber(v, SizeRule::Megapixels, &SizeRequest::megapixels, o);
         }},
        {"no-enlarge", [](const std::string& v, ResizeOptions& o) { return Flag(v, o.sizing.noEnlarge); }},
        {"never-bigger", [](const std::string& v, ResizeOptions& o) { return Flag(v, o.neverBigger); }},
        {"quality", Quality},
        {"optimize", [](const std::string& v, ResizeOptions& o) { return Flag(v, o.optimize); }},
        {"chroma", [](const std::string& v, ResizeOptions& o) { return OneOf(v, ChromaNames(), o.chroma); }},
        {"linear", [](const std::string& v, ResizeOptions& o) { return Flag(v, o.linearLight); }},
        {"sharpen", [](const std::string& v, ResizeOptions& o) { return OneOf(v, SharpeningNames(), o.sharpening); }},
        {"max-kb",
         [](const std::string& v, ResizeOptions& o) {
             if (v == "off") {
                 o.maxKilobytes = 0;
                 return std::string();
             }
             return WholeNumber(v, 1, kMaxInt, o.maxKilobytes);
         }},
        {"min-quality", [](const std::string& v, ResizeOptions& o) { return WholeNumber(v, 0, 100, o.minQuality); }},
        {"filter", [](const std::string& v, ResizeOptions& o) { return OneOf(v, FilterNames(), o.filter); }},
        {"upright", [](const std::string& v, ResizeOptions& o) { return Flag(v, o.upright); }},
        {"metadata", [](const std::string& v, ResizeOptions& o) { return OneOf(v, MetadataNames(), o.metadata); }},
        {"suffix",
         [](const std::string& v, ResizeOptions& o) {
             if (std::string problem = SuffixProblem(v); !problem.empty())
                 return problem;
             o.suffix = v;
             return std::string();
         }},
        {"output", [](const std::string& v, ResizeOptions& o) { return OneOf(v, kOutputModes, o.mode); }},
    };
    return readers;
}

const ValueReader* ReaderFor(const std::string& key)
{
    for (const auto& [name, reader] : Readers())
        if (name == key)
            return &reader;
    return nullptr;
}

bool IsRuleKey(const std::string& key)
{
    return key == "side" || key == "box" || key == "scale" || key == "megapixels";
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string DecimalText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

const char* FlagText(bool on) { return on ? "true" : "false"; }

} // namespace

const PresetEntry* Preset::find(const std::string& key) const
{
    for (const PresetEntry& entry : entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

const std::vector<std::string>& PresetKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const auto& [name, reader] : Readers())
            names.push_back(name);
        return names;
    }();
    return keys;
}

Preset ParsePreset(const std::string& text, const std::string& fileName)
{
    Preset preset;
    std::size_t rule = std::string::npos; // the entry that chose the size rule
    ResizeOptions scratch;                // where each value is tried
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(start, end - start);
        start = end + 1;
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        const auto fail = [&](const std::string& why) {
            return Error(fileName + ":" + std::to_string(line) + ": " + why);
        };
        if (content.find('\0') != std::string::npos)
            throw fail("a NUL character: this is not a preset file");
        content = Trimmed(content);
        if (content.empty() || content.front() == '#')
            continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos)
            throw fail("\"" + content + "\" is not KEY = VALUE");
        PresetEntry entry{Trimmed(content.substr(0, equals)), Trimmed(content.substr(equals + 1)), line};
        const ValueReader* reader = ReaderFor(entry.key);
        if (!reader)
            throw fail("unknown key \"" + entry.key + "\"");
        if (const PresetEntry* earlier = preset.find(entry.key))
            throw fail("\"" + entry.key + "\" is given twice (first on line " + std::to_string(earlier->line) + ")");
        if (IsRuleKey(entry.key) && rule != std::string::npos)
            throw fail("\"" + entry.key + "\" and \"" + preset.entries[rule].key + "\" (line " +
                       std::to_string(preset.entries[rule].line) + ") both choose the size rule");
        if (std::string problem = (*reader)(entry.value, scratch); !problem.empty())
            throw fail(entry.key + ": " + problem);
        if (IsRuleKey(entry.key))
            rule = preset.entries.size();
        preset.entries.push_back(std::move(entry));
    }
    return preset;
}

std::string PresetText(const Preset& preset)
{
    std::string text = "# Kestrova preset: KEY = VALUE, as kestrova-cli's options (man kestrova-cli)\n";
    for (const PresetEntry& entry : preset.entries)
        text += entry.key + " = " + entry.value + "\n";
    return text;
}

void ApplyPresetEntry(const PresetEntry& entry, ResizeOptions& options)
{
    const ValueReader* reader = ReaderFor(entry.key);
    if (!reader)
        throw Error("unknown preset key \"" + entry.key + "\"");
    if (std::string problem = (*reader)(entry.value, options); !problem.empty())
        throw Error(entry.key + ": " + problem);
}

void ApplyPreset(const Preset& preset, ResizeOptions& options)
{
    for (const PresetEntry& entry : preset.entries)
        ApplyPresetEntry(entry, options);
}

Preset PresetOf(const ResizeOptions& options)
{
    Preset preset;
    const auto add = [&](const char* key, std::string value) { preset.entries.push_back({key, std::move(value), 0}); };
    add("size", std::to_string(options.size));
    switch (options.sizing.rule) {
    case SizeRule::Box:
        add("box", std::to_string(options.sizing.boxWidth) + "x" + std::to_string(options.sizing.boxHeight));
        break;
    case SizeRule::Percent:
        add("scale", DecimalText(options.sizing.percent));
        break;
    case SizeRule::Megapixels:
        add("megapixels", DecimalText(options.sizing.megapixels));
        break;
    default:
        add("side", NameOf(SideNames(), options.sizing.rule));
        break;
    }
    add("no-enlarge", FlagText(options.sizing.noEnlarge));
    add("never-bigger", FlagText(options.neverBigger));
    add("quality", options.autoQuality == AutoQuality::Off ? std::to_string(options.quality)
                                                           : NameOf(AutoQualityNames(), options.autoQuality));
    add("optimize", FlagText(options.optimize));
    add("chroma", NameOf(ChromaNames(), options.chroma));
    add("linear", FlagText(options.linearLight));
    add("sharpen", NameOf(SharpeningNames(), options.sharpening));
    add("max-kb", options.maxKilobytes > 0 ? std::to_string(options.maxKilobytes) : std::string("off"));
    add("min-quality", std::to_string(options.minQuality));
    add("filter", NameOf(FilterNames(), options.filter));
    add("upright", FlagText(options.upright));
    add("metadata", NameOf(MetadataNames(), options.metadata));
    add("suffix", options.suffix);
    add("output", NameOf(kOutputModes, options.mode));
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
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string file = entry->d_name;
        if (file.size() <= kPresetExtension.size() ||
            file.compare(file.size() - kPresetExtension.size(), kPresetExtension.size(), kPresetExtension) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - kPresetExtension.size());
        if (PresetNameProblem(name).empty())
            names.push_back(name);
    }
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
    ForceDirectories(folder);
    ReplaceFileContents(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace kestrova
