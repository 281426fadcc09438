#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::testkit {

// A bad or unusual file, built from a small encoded fixture, and what the
// program must answer for it: its exact message, or a picture.
struct BadInput {
    std::string what;
    std::string name; // the file name it is given
    std::vector<std::uint8_t> bytes;
    std::string message; // the exact error; empty when the file decodes
    // libjpeg's own text for the error (JpegError::description()), or for the
    // first warning of a file that decodes damaged; empty when there is none.
    std::string description;

    // When it decodes, what its resized picture shows. `intact` is the file it
    // was made from.
    std::vector<std::uint8_t> intact;
    bool sameAsIntact = false; // exactly the resized picture of `intact`
    bool topAsIntact = false;  // the top row as in the resized picture of `intact`
    bool bottomGrey = false;   // the bottom row all in the codec's mid-grey fill
    // What the result warns of, besides a damaged source (`description`).
    std::string warning;
};

// Every case, each with its own file name.
std::vector<BadInput> BadInputs();

// The English words of a picture that needs `bytes` of memory, past the limit.
std::string PastMemoryLimit(std::uint64_t bytes);

} // namespace kestrova::testkit
