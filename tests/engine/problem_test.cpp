// The engine's problems as values: each error carries what it says as a kind
// and its arguments, which a front end words in its own language.
#include "engine/base/errors.h"
#include "engine/base/problem.h"
#include "engine/formats/jpegreader.h"
#include "engine/formats/picturelimits.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// The filling has to be a single pass over the text: replacing %1 everywhere, then %2, would also
// rewrite placeholders that arrived inside a value.
TEST(Problems, PlaceholdersAreFilledOnceEach)
{
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    };
    // A placeholder with no value stays as written, as does a percent sign with no digit after it.
    // All digits are read as one number: "%10" takes the tenth value, where reading "%1" and then
    // "0" would give "10".
    const Case cases[] = {
        {"\"%1\" as \"%2\"", {"a.jpg", "b.jpg"}, "\"a.jpg\" as \"b.jpg\""},
        // A value's own placeholder (a file named so) is not filled again.
        {"%1 then %2", {"%2.jpg", "b"}, "%2.jpg then b"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 of %3", {"a"}, "a of %3"},
        {"100% of %1", {"it"}, "100% of it"},
        {"%10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholders(c.text, c.values), c.filled) << c.text;
}

TEST(Problems, ALimitCarriesItsFiguresAndTheLimitAsAPart)
{
    // At three bytes a pixel, 1000 x 1000 needs 3,000,000 bytes, well past this limit of
    // 1,048,576.
    SetPictureMemoryLimit(1 << 20);
    // Without the failure after the call, a check that threw nothing would skip the handler and
    // the test would pass unnoticed.
    try {
        CheckResultMemory(1000, 1000);
        ADD_FAILURE() << "a result past the limit passed";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "The result (1000 x 1000) would need more memory than the program may use for one "
                                   "picture (3 MB, where the limit is 1 MB, as --memory-limit sets it); choose a "
                                   "smaller size");
        const Problem& problem = error.problem();
        EXPECT_EQ(problem.kind, ProblemKind::ResultPastMemory);
        // Only the size is an argument here; the two memory figures belong to the nested part,
        // which is worded separately and set inside the parentheses.
        EXPECT_EQ(problem.arguments, (std::vector<std::string>{"1000", "1000"}));
        // This must stop the test on a mismatch, since the next lines index the first part.
        ASSERT_EQ(problem.parts.size(), 1u);
        EXPECT_EQ(problem.parts[0].kind, ProblemKind::PastSetMemoryLimit);
        EXPECT_EQ(problem.parts[0].arguments, (std::vector<std::string>{"3 MB", "1 MB"}));
    }
    // The limit outlives the test, so it is reset for those that run later in the same process.
    SetPictureMemoryLimit(0);
}

TEST(Problems, AFailureKeepsTheProblemOfTheErrorItCameFrom)
{
    try {
        ReadPhotoFile("/nonexistent-folder/a.jpg");
        ADD_FAILURE() << "a missing file opened";
    } catch (const Error& error) {
        const Failure failure = FailureOf(error);
        EXPECT_EQ(failure.message, "Cannot open file \"/nonexistent-folder/a.jpg\". No such file or directory");
        EXPECT_EQ(failure.problem.kind, ProblemKind::CannotOpenFile);
        // The arguments are the bare path and system reason; the quotes and full stop come from
        // the wording.
        EXPECT_EQ(failure.problem.arguments,
                  (std::vector<std::string>{"/nonexistent-folder/a.jpg", "No such file or directory"}));
    }
    EXPECT_EQ(FailureOf(std::bad_alloc()).problem.kind, ProblemKind::OutOfMemory);
    // An error the engine words itself has no template to translate.
    EXPECT_EQ(FailureOf(Error("SSIM compares images of the same size")).problem.kind, ProblemKind::Unworded);
}

} // namespace
} // namespace kestrova
