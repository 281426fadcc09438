#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace kestrova {

// A result's file name from a pattern of tokens: {name} (the source's name
// without its extension), {size} (the number asked), {n} (the source's place in
// the batch, zero-padded to the batch's width), and the tokens known only once
// the photo is read and resized: {width}, {height}, {quality} (the one
// written) and {date} (taken, as YYYY-MM-DD). Any other text in braces, and a
// token whose value is not known, stays as it is written.

// What a pattern is filled with; unset values leave their tokens as written.
struct NameFacts {
    std::string name;
    int size = 0;
    int place = 0;  // from 1
    int places = 0; // the batch's count of files
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> quality;
    std::optional<std::string> date;
};

// Why `pattern` cannot name the results, or "" when it can: a '/' would put
// them into another folder.
std::string NamePatternProblem(const std::string& pattern);

// Whether `pattern` holds a token known only after the resize.
bool NamedLate(const std::string& pattern);

// `pattern` with each token known from `facts` replaced, in one pass (the
// values are never read as tokens themselves).
std::string ExpandNamePattern(const std::string& pattern, const NameFacts& facts);

struct PhotoInfo;
// The {date} of a photo: its EXIF date taken (else its EXIF date) as
// YYYY-MM-DD, else the local date of `modified`.
std::string DateOfPhoto(const PhotoInfo& info, std::time_t modified);

} // namespace kestrova
