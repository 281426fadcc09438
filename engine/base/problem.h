#pragma once

#include <string>
#include <vector>

// What went wrong, as a value the engine reports and each front end words:
// the command line in English, the window in its own language.
namespace kestrova {

// Each problem the engine words through a template (problemtext.cpp); the
// arguments each takes are listed by the template's placeholders.
enum class ProblemKind {
    Unworded, // no template: the error's own message is what the user sees
    SystemCall,
    CannotOpenFile,
    CannotWriteFile,
    CannotOpenFolder,
    CannotUseTemporaryFolder,
    CannotCreateDirectory,
    CannotReadTheFile,
    NotARegularFile,
    LinkToNothing,
    LeadsToTheSource,
    MovedWhileResized,
    SymbolicLink,
    AnotherUsersFolder,
    EmptyFile,
    TooManyScans,
    ColourProfileTooLarge,
    CodecError,
    OutOfMemory,
    NotEnoughMemoryToResize,
    DamagedNotOverwritten,
    ExistsAlready,
    OwnNameWithSuffix,
    OtherFormatKept,
    CannotFitInformation,
    CannotFitAtAll,
    ResultPastMemory,
    PastMemoryLimit,
    PastSetMemoryLimit,
    QualitySearchPastMemory,
    CannotReadAs,
    NoPixels,
    FileDamaged,
    FileDamagedOrCut,
    NoPicture,
    PictureDataDamaged,
    NoReadableHeader,
    NoHeader,
    DecodesToAnotherSize,
    SideTooLong,
    PixelsPastMemory,
    TilesPastMemory,
    StripsPastMemory,
};

// A problem: its kind and what fills its template's placeholders, %1 onwards:
// first the arguments (file names, figures, the decoder's own text), then the
// wording of each part, a problem of its own (the memory limit a size passes).
struct Problem {
    ProblemKind kind = ProblemKind::Unworded;
    std::vector<std::string> arguments;
    std::vector<Problem> parts;
};

// A problem's template as Qt's lupdate extracts it: its translation context
// and its English text.
struct ProblemTemplate {
    const char* context;
    const char* text;
};

// The template of `kind`; an empty text for Unworded.
ProblemTemplate TemplateOf(ProblemKind kind);

// `text` with each %1 to %99 replaced by the value of that number, in one
// pass (a value's own % signs stay as they are); a placeholder without a
// value stays too.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values);

// The problem in English, as the command line says it.
std::string EnglishText(const Problem& problem);

// The kind whose template is `operation` "%1". %2 ("Cannot open file"), or
// SystemCall, whose template takes the operation as its first argument.
ProblemKind SystemCallKind(const std::string& operation);

} // namespace kestrova
