/*
 * Declares, in one table, each resize option that can be given as text: its key, its help, and a
 * pair of functions that read a text into ResizeOptions and write it back. The templates Flag,
 * Choice and Whole build the regular entries from an accessor that returns a reference to the
 * field; the irregular ones are put together by hand in MakeTable. A reader returns an empty
 * string on success, else the message for the user. A writer returns nullopt when the option does
 * not apply to the options at hand. The table is built on first use and then shared, unchanged, by
 * OptionNamed and other callers.
 */
#include "engine/rules/optiontable.h"

#include "engine/rules/choicenames.h"
#include "engine/rules/namepattern.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace kestrova {

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Parses the whole of `value` as a decimal int within min to max, both included. `out` is assigned
// only on success, so a caller may pass a live field and keep its old value when the text is
// refused.
std::string WholeNumber(const std::string& value, int min, int max, int& out)
{
    int number = 0;
    // std::from_chars does not accept a leading '+', so one is stepped over here. A "+" standing
    // alone is left in place and fails as not a number.
    const char* first = value.data() + (value.size() > 1 && value.front() == '+' ? 1 : 0);
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // Comparing `end` with `last` refuses text after the digits, such as "12px" or "400 ". A
    // number too large for an int also ends here, before the range is looked at.
    if (error != std::errc() || end != last || value.empty())
        return "\"" + value + "\" is not a whole number";
    if (number < min || number > max)
        return value + " is outside " + std::to_string(min) + " to " + std::to_string(max);
    out = number;
    return {};
}

// The decimal counterpart of WholeNumber, likewise leaving `out` alone on failure. std::from_chars
// ignores the locale, so the decimal point is '.' everywhere. In the fixed format "1e3" stops at
// the 'e' and is refused by the `end` check.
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

// Gives the shortest text that reads back as the same double, without an exponent, so that
// DecimalNumber can take it again: 12.5 becomes "12.5" and 50.0 becomes "50". A number too long
// for the buffer falls back to std::to_string.
std::string DecimalText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Looks `value` up among the named choices and, when it is not there, lists the accepted names in
// the message. `out` changes only on a match.
template <class Value> std::string OneOf(const std::string& value, const NamedChoices<Value>& choices, Value& out)
{
    if (const std::optional<Value> chosen = ChoiceNamed(choices, value)) {
        out = *chosen;
        return {};
    }
    std::string names;
    for (const std::string& name : NamesOf(choices))
        names += (names.empty() ? "" : ", ") + name;
    return "\"" + value + "\" is not one of " + names;
}

const NamedChoices<OutputMode>& OutputModeNames()
{
    // Static because Choice keeps a reference to the list inside the table's functions, which run
    // long after MakeTable has returned.
    static const NamedChoices<OutputMode> names = {{"suffix", OutputMode::WithSuffix},
                                                   {"overwrite", OutputMode::Overwrite}};
    return names;
}

// Sets only the parts common to all entries. `read` and `write` are still empty on return, and
// whoever calls this must assign both before the entry goes into the table.
OptionDeclaration Declared(std::string key, ValueKind kind, std::string help, std::string valueName = "")
{
    OptionDeclaration option;
    option.key = std::move(key);
    option.kind = kind;
    option.help = std::move(help);
    option.valueName = std::move(valueName);
    return option;
}

// The value `field` names in `options`; `field` gives it in options it may change.
template <class Field> auto FieldOf(Field field, const ResizeOptions& options)
{
    // The accessor needs options it may change, so it runs on a copy. The plain `auto` return type
    // yields the value itself; a reference would point into the copy, which is gone on return.
    ResizeOptions copy = options;
    return field(copy);
}

template <class Field> OptionDeclaration Flag(std::string key, Field field, std::string help)
{
    OptionDeclaration option = Declared(std::move(key), ValueKind::Flag, std::move(help));
    option.read = [field](const std::string& value, ResizeOptions& options) {
        // Only these two exact words are taken, the same two that `write` produces, so a written
        // flag can be read back.
        if (value != "true" && value != "false")
            return "\"" + value + "\" is neither true nor false";
        field(options) = value == "true";
        return std::string();
    };
    option.write = [field](const ResizeOptions& options) {
        return std::optional<std::string>(FieldOf(field, options) ? "true" : "false");
    };
    return option;
}

template <class Value, class Field>
OptionDeclaration Choice(std::string key, const NamedChoices<Value>& names, Field field, std::string help)
{
    OptionDeclaration option = Declared(std::move(key), ValueKind::Choice, std::move(help));
    option.choices = NamesOf(names);
    option.showsDefault = true;
    // `names` is captured by reference and must outlive the table, so it has to be a list with
    // static lifetime and not a temporary. The accessor is captured by value.
    option.read = [&names, field](const std::string& value, ResizeOptions& options) {
        return OneOf(value, names, field(options));
    };
    option.write = [&names, field](const ResizeOptions& options) {
        return std::optional<std::string>(NameOf(names, FieldOf(field, options)));
    };
    return option;
}

template <class Field>
OptionDeclaration Whole(std::string key, int min, int max, std::string valueName, Field field, std::string help)
{
    OptionDeclaration option = Declared(std::move(key), ValueKind::WholeNumber, std::move(help), std::move(valueName));
    option.min = min;
    option.max = max;
    // The limits are captured separately from option.min and option.max: changing those two on the
    // entry afterwards would not change what `read` accepts.
    option.read = [min, max, field](const std::string& value, ResizeOptions& options) {
        return WholeNumber(value, min, max, field(options));
    };
    option.write = [field](const ResizeOptions& options) {
        return std::optional<std::string>(std::to_string(FieldOf(field, options)));
    };
    return option;
}

// A size rule with its number: the number checked as the rule checks it.
OptionDeclaration RuleNumber(std::string key, SizeRule rule, double SizeRequest::*number, std::string valueName,
                             std::string help)
{
    OptionDeclaration option = Declared(std::move(key), ValueKind::Text, std::move(help), std::move(valueName));
    option.choosesSizeRule = true;
    option.read = [rule, number](const std::string& value, ResizeOptions& options) {
        // Works on a copy of the whole request and stores it only once both checks pass, so a
        // refused number leaves rule and value as they were. Starting from the current sizing also
        // keeps its other settings, such as fill and noEnlarge.
        SizeRequest request = options.sizing;
        request.rule = rule;
        if (std::string problem = DecimalNumber(value, request.*number); !problem.empty())
            return problem;
        if (std::string problem = SizeRequestProblem(request); !problem.empty())
            return problem;
        options.sizing = request;
        return std::string();
    };
    option.write = [rule, number](const ResizeOptions& options) -> std::optional<std::string> {
        // Says nothing when another rule is in force, since reading the number back would switch
        // the rule to this one.
        if (options.sizing.rule != rule)
            return std::nullopt;
        return DecimalText(options.sizing.*number);
    };
    return option;
}

// Reads a list of sizes such as "400,1200,2048": each a size as --size takes
// it, none twice, at most kMostSizes.
std::string ReadSizes(const std::string& value, std::vector<int>& out)
{
    std::vector<int> sizes;
    // An empty value skips the loop and so clears the list. Otherwise `<=` lets the loop run once
    // more after a final comma: for "400," the second round starts at 4, the length of the text,
    // finds an empty piece and refuses it.
    for (std::size_t start = 0; !value.empty() && start <= value.size();) {
        // For the last piece find gives npos, which min turns into the end of the text; `start`
        // then becomes one more than the length and ends the loop.
        const std::size_t comma = std::min(value.find(',', start), value.size());
        // Checked before the next piece is parsed, so exactly kMostSizes entries pass and one more
        // is refused whatever it holds.
        if (sizes.size() == kMostSizes)
            return "More than " + std::to_string(kMostSizes) + " sizes are listed";
        int size = 0;
        if (std::string problem = WholeNumber(value.substr(start, comma - start), 1, kMaxInt, size); !problem.empty())
            return problem;
        // Compares numbers and not texts, so "+400,400" counts as a repeat.
        if (std::find(sizes.begin(), sizes.end(), size) != sizes.end())
            return "The size " + std::to_string(size) + " is listed twice";
        sizes.push_back(size);
        start = comma + 1;
    }
    // Assigned only after the whole list has passed, so a bad entry leaves the earlier list
    // intact. The order given is kept.
    out = std::move(sizes);
    return {};
}

std::string SizesText(const std::vector<int>& sizes)
{
    std::string text;
    for (const int size : sizes)
        text += (text.empty() ? "" : ",") + std::to_string(size);
    return text;
}

// Defined by exclusion: a rule added to SizeRule counts as a side rule until it is named here, and
// would then need a name in SideNames for "side" to write it.
bool IsSideRule(SizeRule rule)
{
    return rule != SizeRule::Box && rule != SizeRule::Percent && rule != SizeRule::Megapixels;
}

std::vector<OptionDeclaration> MakeTable()
{
    std::vector<OptionDeclaration> table;
    table.push_back(Whole(
        "size", 1, kMaxInt, "", [](ResizeOptions& o) -> int& { return o.size; },
        "Length in pixels of the side --side names"));
    // back() means the entry just pushed, so such lines must directly follow their push_back.
    table.back().showsDefault = true;

    OptionDeclaration sizes =
        Declared("sizes", ValueKind::Text,
                 "Make one result for each of these sizes, measured as --size is, from one decode (named {name}_{size} "
                 "unless --name says otherwise)",
                 "LIST");
    sizes.read = [](const std::string& value, ResizeOptions& o) { return ReadSizes(value, o.sizes); };
    sizes.write = [](const ResizeOptions& o) { return std::optional<std::string>(SizesText(o.sizes)); };
    table.push_back(std::move(sizes));

    table.push_back(Choice(
        "side", SideNames(), [](ResizeOptions& o) -> SizeRule& { return o.sizing.rule; },
        "What --size measures: the short or long side, the width or the height"));
    table.back().choosesSizeRule = true;
    // Replaces the writer made by Choice, which would look for a name even when the rule is a box,
    // a percentage or megapixels. With the checks in "box", "scale" and "megapixels", exactly one
    // of the four writes a value for any given options.
    table.back().write = [](const ResizeOptions& o) -> std::optional<std::string> {
        if (!IsSideRule(o.sizing.rule))
            return std::nullopt;
        return NameOf(SideNames(), o.sizing.rule);
    };

    OptionDeclaration box =
        Declared("box", ValueKind::Text, "Fit inside WIDTHxHEIGHT pixels, keeping the proportions", "WxH");
    box.choosesSizeRule = true;
    box.read = [](const std::string& value, ResizeOptions& o) { return ReadBox(value, o.sizing); };
    box.write = [](const ResizeOptions& o) -> std::optional<std::string> {
        if (o.sizing.rule != SizeRule::Box)
            return std::nullopt;
        return std::to_string(o.sizing.boxWidth) + "x" + std::to_string(o.sizing.boxHeight);
    };
    table.push_back(std::move(box));
    table.push_back(Flag(
        "fill", [](ResizeOptions& o) -> bool& { return o.sizing.fill; },
        "With --box: make each result the box's size, cropping what sticks out"));
    table.push_back(Choice(
        "gravity", GravityNames(), [](ResizeOptions& o) -> Gravity& { return o.sizing.gravity; },
        "With --fill: keep the middle (centre) or the part the eye goes to (attention: edges, colour, skin)"));

    table.push_back(RuleNumber("scale", SizeRule::Percent, &SizeRequest::percent, "P",
                               "Scale both sides to P percent, above 0 and at most 1000"));
    table.push_back(RuleNumber("megapixels", SizeRule::Megapixels, &SizeRequest::megapixels, "M",
                               "At most M million pixels, keeping the proportions"));
    table.push_back(Flag(
        "no-enlarge", [](ResizeOptions& o) -> bool& { return o.sizing.noEnlarge; },
        "Keep the size of a photo the rule would enlarge (it is still written at the quality asked)"));
    table.push_back(Flag(
        "never-bigger", [](ResizeOptions& o) -> bool& { return o.neverBigger; },
        "Keep the source when the result would be larger: leave it, or copy it to the result's name"));

    OptionDeclaration quality =
        Declared("quality", ValueKind::Text,
                 "JPEG quality, 0 to 100, or auto[:high|normal|small]: the lowest quality that keeps the "
                 "resized picture as it looks (auto is auto:normal)",
                 "Q");
    quality.read = [](const std::string& value, ResizeOptions& o) {
        // The names of the automatic levels are tried first; whatever is not one of them must be a
        // number. Both branches set all three fields, so when quality is read twice nothing of the
        // first value lingers.
        if (const std::optional<AutoQuality> level = ChoiceNamed(AutoQualityNames(), value)) {
            o.autoQuality = *level;
            o.quality = 100; // the ceiling
            o.qualityAsked = true;
            return std::string();
        }
        int number = 0;
        // WholeNumber's own message is dropped for one that also names the auto forms.
        if (!WholeNumber(value, 0, 100, number).empty())
            return "\"" + value + "\" is not a quality: give 0 to 100, or auto, auto:high, auto:normal or auto:small";
        o.autoQuality = AutoQuality::Off;
        o.quality = number;
        o.qualityAsked = true;
        return std::string();
    };
    // Left out where the size limit chooses the quality; without a limit the
    // quality is the one written either way.
    quality.write = [](const ResizeOptions& o) -> std::optional<std::string> {
        if (o.autoQuality != AutoQuality::Off)
            return NameOf(AutoQualityNames(), o.autoQuality);
        // Reading a quality back sets qualityAsked. Were the default 80 written here, the ceiling
        // under the size limit would drop from 100 to 80 after a round trip.
        if (!o.qualityAsked && o.maxKilobytes > 0)
            return std::nullopt;
        return std::to_string(o.quality);
    };
    // A number out of range is named as such.
    quality.commandLineCheck = [read = quality.read](const std::string& value) {
        ResizeOptions tried;
        std::string problem = read(value, tried);
        int number = 0;
        // Parsing again over the full int range tells a number from other text: "150" gives
        // "Quality 150 is outside 0 to 100", while "abc" keeps the reader's message. The options
        // tried are thrown away.
        if (!problem.empty() && WholeNumber(value, std::numeric_limits<int>::min(), kMaxInt, number).empty())
            return "Quality " + value + " is outside 0 to 100";
        return problem;
    };
    table.push_back(std::move(quality));

    table.push_back(Flag(
        "optimize", [](ResizeOptions& o) -> bool& { return o.optimize; },
        "Optimised Huffman tables, and progressive scans when smaller: the same pixels in fewer bytes"));
    table.push_back(Choice(
        "chroma", ChromaNames(), [](ResizeOptions& o) -> ChromaMode& { return o.chroma; },
        "Colour resolution: 420 (halved both ways), 444 (full) or auto (444 from quality 90 up)"));
    table.push_back(Flag(
        "linear", [](ResizeOptions& o) -> bool& { return o.linearLight; },
        "With --filter lanczos: average light, not gamma-encoded values"));
    table.push_back(Choice(
        "sharpen", SharpeningNames(), [](ResizeOptions& o) -> Sharpening& { return o.sharpening; },
        "With --filter lanczos: sharpen a reduction: off, light or medium"));

    OptionDeclaration maxKb = Whole(
        "max-kb", 1, kMaxInt, "N", [](ResizeOptions& o) -> int& { return o.maxKilobytes; },
        "Make each file at most N KB (of 1024 bytes): the highest quality that fits (up to --quality when given), "
        "then smaller dimensions");
    // A preset says "off" for no limit; the command line leaves the option out.
    maxKb.read = [read = maxKb.read](const std::string& value, ResizeOptions& o) {
        if (value != "off")
            return read(value, o);
        o.maxKilobytes = 0;
        return std::string();
    };
    // Replaced along with the reader: the writer from Whole would give "0" for no limit, which
    // cannot be read back.
    maxKb.write = [](const ResizeOptions& o) {
        return std::optional<std::string>(o.maxKilobytes > 0 ? std::to_string(o.maxKilobytes) : "off");
    };
    table.push_back(std::move(maxKb));

    table.push_back(Whole(
        "min-quality", 0, 100, "Q", [](ResizeOptions& o) -> int& { return o.minQuality; },
        "The lowest quality --max-kb tries before it makes the dimensions smaller"));
    table.push_back(Choice(
        "filter", FilterNames(), [](ResizeOptions& o) -> ResampleFilter& { return o.filter; },
        "Resampling: bilinear (exact) or lanczos (finer at large reductions, and faster: shrinks on load)"));
    table.push_back(Flag(
        "upright", [](ResizeOptions& o) -> bool& { return o.upright; },
        "Turn each photo as its EXIF orientation says and write no orientation"));
    table.push_back(Choice(
        "metadata", MetadataNames(), [](ResizeOptions& o) -> MetadataMode& { return o.metadata; },
        "Photo information kept besides orientation and colour profile: none, nolocation (all but the GPS "
        "position) or all"));
    table.push_back(Flag(
        "srgb", [](ResizeOptions& o) -> bool& { return o.srgb; },
        "Convert the colours of a photo with another colour profile (Display P3, Adobe RGB) to sRGB, and write "
        "sRGB's profile: the same colours where viewers ignore profiles"));
    table.push_back(Flag(
        "keep-dates", [](ResizeOptions& o) -> bool& { return o.keepDates; },
        "Give each result its source's modification time, so that lists sorted by date keep their order"));
    table.push_back(Flag(
        "trash", [](ResizeOptions& o) -> bool& { return o.trashOriginals; },
        "With --overwrite: put each original into the Trash, whence the file manager restores it, before its "
        "result takes its name"));

    OptionDeclaration suffix = Declared("suffix", ValueKind::Text, "Write NAME<suffix>.jpg beside each source", "");
    suffix.showsDefault = true;
    suffix.read = [](const std::string& value, ResizeOptions& o) {
        // An empty suffix is for the batch to judge: allowed into an output folder that holds none of the sources.
        if (std::string problem = value.empty() ? "" : SuffixProblem(value); !problem.empty())
            return problem;
        o.suffix = value;
        return std::string();
    };
    suffix.write = [](const ResizeOptions& o) { return std::optional<std::string>(o.suffix); };
    table.push_back(std::move(suffix));

    OptionDeclaration name =
        Declared("name", ValueKind::Text,
                 "Name each result PATTERN.jpg instead, from {name}, {width}, {height}, {size}, {quality}, {date} "
                 "(taken, YYYY-MM-DD) and {n} (its place in the batch)",
                 "PATTERN");
    // An empty text passes the check and clears the pattern, which hands the naming back to the
    // suffix.
    name.read = [](const std::string& value, ResizeOptions& o) {
        if (std::string problem = NamePatternProblem(value); !problem.empty())
            return problem;
        o.namePattern = value;
        return std::string();
    };
    name.write = [](const ResizeOptions& o) { return std::optional<std::string>(o.namePattern); };
    table.push_back(std::move(name));

    // The command line chooses it by --overwrite, --suffix, --preview and --output-dir.
    OptionDeclaration output = Choice(
        "output", OutputModeNames(), [](ResizeOptions& o) -> OutputMode& { return o.mode; }, "");
    output.onCommandLine = false;
    table.push_back(std::move(output));
    return table;
}

} // namespace

const std::vector<OptionDeclaration>& ResizeOptionTable()
{
    // Built once, on the first call, and const from then on, so pointers and references to its
    // entries stay good while the program runs. Initialising a local static is thread-safe in C++.
    static const std::vector<OptionDeclaration> table = MakeTable();
    return table;
}

// Matches the key exactly, without leading dashes, and returns nullptr for an unknown one. The
// pointer belongs to the shared table and must not be deleted.
const OptionDeclaration* OptionNamed(const std::string& key)
{
    for (const OptionDeclaration& option : ResizeOptionTable())
        if (option.key == key)
            return &option;
    return nullptr;
}

std::string DefaultText(const OptionDeclaration& option)
{
    // Runs the entry's own writer on freshly made options, so the text follows the defaults in
    // ResizeOptions: "size" gives "400" and "max-kb" gives "off". An option that does not apply by
    // default, such as "scale", gives an empty text.
    return option.write(ResizeOptions()).value_or(std::string());
}

} // namespace kestrova
