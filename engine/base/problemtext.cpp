/*
 * Holds the English sentence for each kind of problem and builds the finished message from it.
 * EnglishText() looks up the template with TemplateOf(), words the nested parts by calling itself,
 * and lets FillPlaceholders() put arguments and parts in place. SystemCallKind() searches the same
 * table the other way, from an operation's words to its kind. The table is constant, so the
 * functions share no changing state.
 */
#include "engine/base/problem.h"

#include <cctype>
#include <cstring>

// lupdate extracts the templates from here; without Qt the mark is a no-op.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace kestrova {

namespace {

// One row of the table. TemplateOf() finds it by `kind` and SystemCallKind() by `text`, so both
// must stay unique: a search stops at the first match.
struct Template {
    ProblemKind kind;
    const char* text;
};

// Must equal the context written out in every QT_TRANSLATE_NOOP below. The macro yields just the
// text and lupdate needs a literal, so the name is repeated there; if the two differed, a front
// end would look translations up under a context that has none.
constexpr const char* kContext = "kestrova::Problem";

// Every sentence the engine says of a problem, in English. A text is the
// translators' key as well: changing one changes what the command line says.
const Template kTemplates[] = {
    // The operation is one that has no template of its own.
    {ProblemKind::SystemCall, "%1 \"%2\". %3"},
    {ProblemKind::CannotOpenFile, QT_TRANSLATE_NOOP("kestrova::Problem", "Cannot open file \"%1\". %2")},
    {ProblemKind::CannotWriteFile, QT_TRANSLATE_NOOP("kestrova::Problem", "Cannot write file \"%1\". %2")},
    {ProblemKind::CannotOpenFolder, QT_TRANSLATE_NOOP("kestrova::Problem", "Cannot open folder \"%1\". %2")},
    {ProblemKind::CannotUseTemporaryFolder,
     QT_TRANSLATE_NOOP("kestrova::Problem", "Cannot use the temporary folder \"%1\". %2")},
    {ProblemKind::CannotCreateDirectory, QT_TRANSLATE_NOOP("kestrova::Problem", "Unable to create directory %1. %2")},
    {ProblemKind::CannotReadTheFile, QT_TRANSLATE_NOOP("kestrova::Problem", "Cannot read the file: %1")},
    {ProblemKind::NotARegularFile, QT_TRANSLATE_NOOP("kestrova::Problem", "Not a regular file")},
    {ProblemKind::LinkToNothing,
     QT_TRANSLATE_NOOP("kestrova::Problem", "It is a symbolic link to a file that does not exist")},
    {ProblemKind::LeadsToTheSource,
     QT_TRANSLATE_NOOP("kestrova::Problem", "It leads to the photo being resized, which was not changed")},
    {ProblemKind::MovedWhileResized,
     QT_TRANSLATE_NOOP("kestrova::Problem",
                       "The file \"%1\" was moved or replaced while it was being resized; it was not overwritten")},
    {ProblemKind::SymbolicLink, QT_TRANSLATE_NOOP("kestrova::Problem", "It is a symbolic link")},
    {ProblemKind::AnotherUsersFolder, QT_TRANSLATE_NOOP("kestrova::Problem", "It belongs to another user")},
    {ProblemKind::EmptyFile, QT_TRANSLATE_NOOP("kestrova::Problem", "The file is empty")},
    {ProblemKind::TooManyScans,
     QT_TRANSLATE_NOOP("kestrova::Problem", "Progressive JPEG image has more than %1 scans; no photo needs that many, "
                                            "so the file was not decoded")},
    {ProblemKind::ColourProfileTooLarge,
     QT_TRANSLATE_NOOP("kestrova::Problem", "A colour profile of %1 bytes does not fit in a JPEG file")},
    {ProblemKind::CodecError, QT_TRANSLATE_NOOP("kestrova::Problem", "JPEG error #%1")},
    {ProblemKind::OutOfMemory, QT_TRANSLATE_NOOP("kestrova::Problem", "Out of memory")},
    {ProblemKind::NotEnoughMemoryToResize,
     QT_TRANSLATE_NOOP("kestrova::Problem", "Not enough memory to resize \"%1\"")},
    {ProblemKind::DamagedNotOverwritten,
     QT_TRANSLATE_NOOP("kestrova::Problem", "The file \"%1\" is damaged (%2); it was not overwritten")},
    {ProblemKind::ExistsAlready,
     QT_TRANSLATE_NOOP("kestrova::Problem",
                       "Cannot save \"%1\" as \"%2\": a file of that name exists already, and it was not replaced")},
    {ProblemKind::OwnNameWithSuffix,
     QT_TRANSLATE_NOOP(
         "kestrova::Problem",
         "Cannot save \"%1\" with the suffix \"%2\": that is the file's own name. The file was not changed")},
    {ProblemKind::OtherFormatKept,
     QT_TRANSLATE_NOOP("kestrova::Problem",
                       "\"%1\" is a %2 image, and its resized JPEG cannot take its name. The file was not changed")},
    {ProblemKind::CannotFitInformation,
     QT_TRANSLATE_NOOP("kestrova::Problem",
                       "\"%1\" cannot be made to fit in %2 KB: the photo information kept takes %3 of it")},
    {ProblemKind::CannotFitAtAll,
     QT_TRANSLATE_NOOP("kestrova::Problem", "\"%1\" cannot be made to fit in %2 KB, even at 1 x 1 pixel")},
    {ProblemKind::ResultPastMemory,
     QT_TRANSLATE_NOOP("kestrova::Problem", "The result (%1 x %2) would %3; choose a smaller size")},
    {ProblemKind::PastMemoryLimit,
     QT_TRANSLATE_NOOP("kestrova::Problem",
                       "need more memory than the program may use for one picture (%1, where the limit is %2: half "
                       "of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB raises it)")},
    {ProblemKind::PastSetMemoryLimit,
     QT_TRANSLATE_NOOP("kestrova::Problem", "need more memory than the program may use for one picture (%1, where "
                                            "the limit is %2, as --memory-limit sets it)")},
    {ProblemKind::QualitySearchPastMemory,
     QT_TRANSLATE_NOOP("kestrova::Problem", "Choosing the quality needs %1 MB, over the memory limit of %2 MB")},
    {ProblemKind::CannotReadAs, QT_TRANSLATE_NOOP("kestrova::Problem", "Cannot read \"%1\" as a %2 image: %3")},
    {ProblemKind::NoPixels, QT_TRANSLATE_NOOP("kestrova::Problem", "it has no pixels")},
    {ProblemKind::FileDamaged, QT_TRANSLATE_NOOP("kestrova::Problem", "the file is damaged")},
    {ProblemKind::FileDamagedOrCut, QT_TRANSLATE_NOOP("kestrova::Problem", "the file is damaged or cut short")},
    {ProblemKind::NoPicture, QT_TRANSLATE_NOOP("kestrova::Problem", "the file holds no picture")},
    {ProblemKind::PictureDataDamaged,
     QT_TRANSLATE_NOOP("kestrova::Problem", "the picture's data is damaged or cut short")},
    {ProblemKind::NoReadableHeader, QT_TRANSLATE_NOOP("kestrova::Problem", "the file has no readable header")},
    {ProblemKind::NoHeader, QT_TRANSLATE_NOOP("kestrova::Problem", "the file has no header")},
    {ProblemKind::DecodesToAnotherSize,
     QT_TRANSLATE_NOOP("kestrova::Problem", "the picture decodes to another size than the file says")},
    {ProblemKind::SideTooLong,
     QT_TRANSLATE_NOOP("kestrova::Problem", "it is %1 x %2 pixels, and a side of at most %3 can be read")},
    {ProblemKind::PixelsPastMemory, QT_TRANSLATE_NOOP("kestrova::Problem", "its %1 x %2 pixels %3")},
    {ProblemKind::TilesPastMemory, QT_TRANSLATE_NOOP("kestrova::Problem", "its tiles of %1 x %2 pixels %3")},
    {ProblemKind::StripsPastMemory, QT_TRANSLATE_NOOP("kestrova::Problem", "its strips of %1 x %2 pixels %3")},
};

} // namespace

// Searches the table from the top. The pointers returned are to string literals, so they stay
// valid for the whole run and the caller frees nothing.
ProblemTemplate TemplateOf(ProblemKind kind)
{
    for (const Template& entry : kTemplates)
        if (entry.kind == kind)
            return {kContext, entry.text};
    // Unworded has no row and ends here, as would a new kind added without one. The text is empty
    // rather than null, so EnglishText() can make a std::string of it.
    return {kContext, ""};
}

// Copies `text` from left to right and puts values straight into the result, which is not scanned
// again. A file named "50%2.jpg" therefore keeps its "%2" even when a second value exists, which
// replacing one placeholder after another would not ensure.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values)
{
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t digits = 0;
        int number = 0;
        // Reads up to two digits after a '%', without running past the end of the text. Both
        // digits are taken when present, so "%12" means value 12 and not value 1 followed by a
        // "2". The cast is needed because std::isdigit is undefined for negative char values,
        // which bytes beyond ASCII can be.
        while (text[i] == '%' && digits < 2 && i + 1 + digits < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[i + 1 + digits]))) {
            number = number * 10 + (text[i + 1 + digits] - '0');
            ++digits;
        }
        // Numbers count from 1, the vector from 0. "%0", a number past the last value and a '%'
        // without digits fail this test; just the '%' is copied then, and the digits follow as
        // ordinary characters in the next rounds.
        if (digits > 0 && number >= 1 && std::size_t(number) <= values.size()) {
            filled += values[std::size_t(number) - 1];
            // Skips the digits; the loop's own step then passes the '%'. For "%1 KB" with '%' at
            // index 0, i becomes 1 here and the loop goes on at the space.
            i += digits;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::string EnglishText(const Problem& problem)
{
    // Parts are numbered after the arguments, so the count of arguments decides which placeholder
    // a part fills. ResultPastMemory with the arguments "9000" and "6000" and one
    // PastSetMemoryLimit part has that part as %3: "The result (9000 x 6000) would need more
    // memory than ...". One argument too few would shift the part to %2.
    std::vector<std::string> values = problem.arguments;
    for (const Problem& part : problem.parts)
        values.push_back(EnglishText(part));
    // An Unworded problem comes out as an empty string. As a part it still takes up its number, so
    // the parts after it keep theirs.
    return FillPlaceholders(TemplateOf(problem.kind).text, values);
}

ProblemKind SystemCallKind(const std::string& operation)
{
    // Rebuilds the template the operation would have, placeholders included, and compares it
    // whole: "Cannot open file" gives the exact text of CannotOpenFile. Rewording such a template,
    // even its punctuation, breaks the match, and the operation then falls back to SystemCall.
    const std::string text = operation + " \"%1\". %2";
    for (const Template& entry : kTemplates)
        if (text == entry.text)
            return entry.kind;
    // The fallback loses no information, as SystemCallProblem() then passes the operation itself
    // as the first argument. CannotCreateDirectory is not found by this search, since its template
    // has no quotes around %1; an error of that kind needs the SystemCallError constructor that
    // takes a Problem.
    return ProblemKind::SystemCall;
}

} // namespace kestrova
