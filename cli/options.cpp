/*
 * Turns the command line into a checked Request. The constructor declares the options with CLI11,
 * many of them from a table of resize options, and binds them to members that parsing fills. The
 * table's options are first kept as text or flags, because a preset has to be applied before them;
 * ReadResizeOptions then puts both into the request's options in that order. Checks that depend on
 * several options come last, and the request is ready for use only when parse returns no exit
 * code.
 */
#include "options.h"

#include "lines.h"

#include "batch/runner.h"
#include "engine/base/errors.h"
#include "engine/rules/optiontable.h"
#include "engine/rules/preset.h"

#include <charconv>
#include <initializer_list>
#include <iostream>

namespace kestrova::cli {

namespace {

// "--size abc" says what is wrong with the value before the range is checked.
const CLI::Validator kWholeNumber(
    [](std::string& text) {
        // A sign, then digits only, within int's range.
        const char* first = text.c_str() + (text.size() > 1 && text.front() == '+' ? 1 : 0);
        const char* last = text.c_str() + text.size();
        int value = 0;
        // from_chars accepts a minus sign but no plus, which is why a leading plus is stepped
        // over. "12x" stops before last, 3000000000 is out of range and an empty text holds no
        // number, so each is refused; an empty result tells CLI11 that the value is good.
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last ? std::string() : "\"" + text + "\" is not a whole number";
    },
    "INT");

// The command line's check of a declared option's value.
CLI::Validator CheckOf(const OptionDeclaration& option)
{
    if (option.commandLineCheck)
        return CLI::Validator([check = option.commandLineCheck](std::string& text) { return check(text); },
                              option.valueName);
    // Without a check of its own, the option is tested by the function that later applies it, so
    // both accept the same values. The result goes into a throwaway ResizeOptions, since nothing
    // may be applied before the preset.
    return CLI::Validator(
        [read = option.read](std::string& text) {
            ResizeOptions tried;
            return read(text, tried);
        },
        option.valueName);
}

// Binds the option to `flag` if it is a flag and to `text` otherwise, leaving the other untouched.
// CLI11 keeps the reference and writes through it while parsing, so both must live until then.
CLI::Option* AddDeclared(CLI::App& app, const OptionDeclaration& option, std::string& text, bool& flag)
{
    const std::string name = "--" + option.key;
    if (option.kind == ValueKind::Flag)
        return app.add_flag(name, flag, option.help);
    CLI::Option* added = app.add_option(name, text, option.help);
    switch (option.kind) {
    case ValueKind::WholeNumber:
        added->type_name("INT")->check(kWholeNumber)->check(CLI::Range(option.min, option.max));
        break;
    case ValueKind::Choice:
        added->check(CLI::IsMember(option.choices));
        break;
    default:
        added->check(CheckOf(option));
        break;
    }
    if (!option.valueName.empty())
        added->option_text(option.valueName);
    // Changes the help only: the bound text stays empty and the option still counts as not given.
    if (option.showsDefault)
        added->default_str(DefaultText(option));
    return added;
}

// A failed parse caused by an argument that looks like an option but is none
// ("-x.jpg"): the message that names it and shows how to pass it as a file.
std::string UnknownOptionMessage(const CLI::App& app, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Everything after "--" is a path, even with a leading dash.
        if (argument == "--")
            break;
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        // "--size=800" is looked up as "--size".
        const std::string name = argument.substr(0, argument.find('='));
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option == nullptr && name != "-h" && name != "--help" && name != "--version")
            return "Unknown option \"" + QuotedName(argument) +
                   "\". To name a file that begins with '-', put -- before it: kestrova-cli -- " + QuotedName(argument);
        // In "--suffix -small" the second argument is skipped, so it is not taken for an unknown
        // option. "--suffix=-small" already carries its value, and a flag expects none, so nothing
        // is skipped for them.
        if (option != nullptr && option->get_items_expected_min() > 0 && name == argument)
            ++i; // its value, which may begin with '-'
    }
    return {};
}

} // namespace

CommandLine::CommandLine()
    : app_("Resizes photographs (JPEG, HEIC, PNG, WebP, TIFF) into JPEGs whose shorter side has the given length.",
           "kestrova-cli")
{
    Request& r = request_;
    // Set before --jobs is declared, because capture_default_str copies the current value into the
    // help.
    r.jobs = batch::AvailableProcessors();
    app_.set_version_flag("--version", std::string("kestrova-cli ") + KESTROVA_VERSION);
    // Before --suffix, which it excludes, so that a clash names it first.
    CLI::Option* overwrite = app_.add_flag("--overwrite", overwrite_, "Replace each source file");
    // Creates the text and flag entries that ReadResizeOptions later looks up with at(). declared_
    // keeps pointers to the table's entries, so the table must outlive this object.
    for (const OptionDeclaration& option : ResizeOptionTable())
        if (option.onCommandLine)
            declared_.emplace_back(&option, AddDeclared(app_, option, texts_[option.key], flags_[option.key]));
    // get_option throws for a name that was not added, so the table must offer on the command line
    // each option named below.
    const auto declared = [this](const char* name) { return app_.get_option(name); };
    // A rule with its own number excludes --size, --side and the other such rules.
    const char* const numbered[] = {"--box", "--scale", "--megapixels"};
    // CLI11 applies an exclusion in both directions, so pairing each rule with the earlier ones
    // covers every pair: --scale excludes --box, then --megapixels excludes both.
    for (std::size_t i = 0; i < std::size(numbered); ++i) {
        CLI::Option* rule = declared(numbered[i]);
        rule->excludes(declared("--size"))->excludes(declared("--side"));
        for (std::size_t j = 0; j < i; ++j)
            rule->excludes(declared(numbered[j]));
    }
    CLI::Option* suffix = declared("--suffix")->excludes(overwrite);
    declared("--name")->excludes(overwrite);

    app_.add_flag("--preview", r.preview,
                  "Write the preview file \"tmpImage.jpg\" in the temporary folder for one FILE "
                  "and print its size")
        ->excludes(overwrite)
        ->excludes(suffix);
    app_.add_option("--jobs", r.jobs, "Number of files resized at the same time")
        ->check(kWholeNumber)
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    app_.add_option("--preset", presetName_,
                    "Start from the choices saved as the preset NAME (in the window, or as a file: see PRESETS in "
                    "the manual); the options given win over it")
        ->option_text("NAME");
    // The upper bound of 2^30 fits an int, and main shifts the value left by 20 as a 64-bit
    // number, which gives at most 2^50 bytes.
    app_.add_option("--memory-limit", r.memoryLimitMegabytes,
                    "The most memory one picture may take, in MB (by default half of the physical memory, at most "
                    "2048): a larger panorama needs more")
        ->option_text("MB")
        ->check(kWholeNumber)
        ->check(CLI::Range(16, 1 << 30));
    app_.add_flag("--quiet", r.quiet, "Print no line for the files written; errors are still reported");
    app_.add_flag("-r,--recursive", r.rules.recursive, "Take the photos of a folder's sub-folders too");
    app_.add_option("-o,--output-dir", r.rules.outputDir,
                    "Write the results into DIR, keeping the folders found below each folder given")
        ->option_text("DIR")
        ->excludes(overwrite);
    app_.add_option("--files-from", r.listFile,
                    "Also take the paths listed in FILE, one per line (- for standard input)")
        ->option_text("FILE");
    app_.add_flag("-0,--null", r.nulSeparated,
                  "The paths of --files-from end with a NUL character, as find -print0 writes");
    // Not marked as required, since --files-from alone is enough; parse checks that one of the two
    // is there.
    app_.add_option("PATH", r.paths,
                    "Photo files, or folders whose photos (*.jpg, *.png, *.webp, *.tif, *.tiff, *.heic, *.heif, "
                    "*.hif, *.avif) are taken (after --, any name)");
}

// Tells an option typed by the user from one that merely has a default. The name includes its
// dashes, and an unknown name counts as not given.
bool CommandLine::given(const std::string& name) const
{
    const CLI::Option* option = app_.get_option_no_throw(name);
    return option && option->count() > 0;
}

// Returns nothing when the program should go on, 0 after help or version text, and 2 for a usage
// error.
std::optional<int> CommandLine::parse(int argc, char** argv)
{
    try {
        app_.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 also reports --help and --version by throwing, with exit code 0; those go straight
        // to app_.exit, which prints the text. Its other codes all become 2.
        if (error.get_exit_code() != 0) {
            if (const std::string unknown = UnknownOptionMessage(app_, argc, argv); !unknown.empty()) {
                std::cerr << "kestrova-cli: " << unknown << "\nRun with --help for more information.\n";
                return 2;
            }
        }
        const int code = app_.exit(error);
        return code == 0 ? 0 : 2;
    }
    // Has to run before the filter check, because the filter may come from the preset as well as
    // from --filter.
    if (const std::optional<int> code = ReadResizeOptions())
        return code;
    // Asked for here, not by a preset: the fine filter ignores what a preset
    // keeps for it while another filter is chosen, as the window does.
    if (request_.options.filter != ResampleFilter::Lanczos &&
        (given("--linear") || (given("--sharpen") && texts_.at("sharpen") != "off"))) {
        // "--sharpen off" does not lead here, as it asks for nothing that needs the lanczos
        // filter.
        std::cerr << "kestrova-cli: --linear and --sharpen work with --filter lanczos only\n" << app_.help();
        return 2;
    }
    // An empty folder name means "beside the sources" further on, so --output-dir "" would
    // otherwise be taken as if the option were absent.
    if (given("--output-dir") && request_.rules.outputDir.empty()) {
        std::cerr << "kestrova-cli: --output-dir: the folder name is empty\n" << app_.help();
        return 2;
    }
    if (request_.paths.empty() && request_.listFile.empty()) {
        std::cerr << "kestrova-cli: give at least one PATH, or --files-from\n" << app_.help();
        return 2;
    }
    return std::nullopt;
}

// Applies the preset first, then the options given, then --overwrite, so that a later step wins
// over an earlier one. Returns 2 after printing a problem.
std::optional<int> CommandLine::ReadResizeOptions()
{
    ResizeOptions& options = request_.options;
    // An option given wins over its key. The side, box, scale and megapixels
    // options each choose the size rule, so any of them wins over the preset's
    // rule (--size too, over a box, scale or megapixels rule); --overwrite,
    // --suffix, --preview and --output-dir each choose where the results go.
    const auto givenAny = [this](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (given(name))
                return true;
        return false;
    };
    if (given("--preset")) {
        try {
            for (const PresetEntry& entry : ReadPreset(PresetFolder(), presetName_).entries) {
                bool overridden = false;
                // --size is missing from this list on purpose of the rule it keeps: with --size
                // 800 the preset's side still applies, while --box, --scale and --megapixels
                // replace the side as well.
                if (entry.key == "side")
                    overridden = givenAny({"--side", "--box", "--scale", "--megapixels"});
                else if (OptionNamed(entry.key)->choosesSizeRule)
                    overridden = givenAny({"--size", "--side", "--box", "--scale", "--megapixels"});
                else if (entry.key == "output")
                    overridden = givenAny({"--overwrite", "--suffix", "--preview", "--output-dir"});
                else
                    overridden = given("--" + entry.key);
                if (!overridden)
                    ApplyPresetEntry(entry, options);
            }
        } catch (const Error& error) {
            std::cerr << "kestrova-cli: --preset: " << error.what() << '\n';
            return 2;
        }
    }
    // Options that were not given are passed over, so the preset's value or the default stays.
    for (const auto& [option, added] : declared_) {
        if (added->count() == 0)
            continue;
        // A flag can be given as --linear=false, which counts as given and so has to reach the
        // options as "false" to win over a preset.
        const std::string text = option->kind != ValueKind::Flag ? texts_.at(option->key)
                                 : flags_.at(option->key)        ? "true"
                                                                 : "false";
        // A value can still be refused here: whole numbers, choices and options with a command
        // line check of their own have not been through read before.
        if (const std::string problem = option->read(text, options); !problem.empty()) {
            std::cerr << "kestrova-cli: --" << option->key << ": " << problem << '\n';
            return 2;
        }
    }
    if (overwrite_)
        options.mode = OutputMode::Overwrite;
    return std::nullopt;
}

} // namespace kestrova::cli
