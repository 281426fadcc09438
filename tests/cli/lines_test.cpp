/*
 * Checks how a file name with control characters is quoted for printing, both alone and inside a
 * message that contains it.
 */
#include "lines.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova::cli {
namespace {

TEST(QuotedName, QuotesNamesWithControlCharactersAsLsDoes)
{
    const struct {
        std::string name;
        const char* expected;
    } cases[] = {
        {"./plain name.jpg", "./plain name.jpg"},     {"a\nb.jpg", "'a'$'\\n''b.jpg'"},
        {"\tlead.jpg", "''$'\\t''lead.jpg'"},         {"end\r", "'end'$'\\r'"},
        {"it's\x1b.jpg", "'it'\\''s'$'\\033''.jpg'"}, {std::string("del\x7f", 4), "'del'$'\\177'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedName(c.name), c.expected) << c.name;
    // The name is quoted where it stands in the message, while the bell outside it becomes a
    // question mark.
    EXPECT_EQ(WithNameQuoted("Cannot open file \"a\nb.jpg\". Gone\a", "a\nb.jpg"),
              "Cannot open file \"'a'$'\\n''b.jpg'\". Gone?");
}

} // namespace
} // namespace kestrova::cli
