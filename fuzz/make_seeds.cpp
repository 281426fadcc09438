// Writes the fuzzing seeds that come from the tests' own fixtures: small encoded
// images of every kind the tests make, and the table of bad and unusual files.
// Usage: kestrova-fuzz-seeds FOLDER
#include "support/bad_inputs.h"
#include "support/fixtures.h"

#include <cstdio>
#include <exception>
#include <string>

using kestrova::testkit::JpegFixture;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try {
        int written = 0;
        const JpegFixture::Kind kinds[] = {JpegFixture::Kind::Colour, JpegFixture::Kind::Greyscale,
                                           JpegFixture::Kind::Cmyk};
        const int sizes[][2] = {{16, 16}, {33, 7}, {1, 1}, {17, 1}, {1, 40}};
        for (const auto kind : kinds)
            for (const auto& size : sizes)
                for (int variant = 0; variant < 3; ++variant) {
                    JpegFixture fixture{size[0], size[1], kind};
                    fixture.progressive = variant == 1;
                    fixture.arithmetic = variant == 2;
                    fixture.quality = 20 + 35 * variant;
                    kestrova::testkit::WriteBytes(folder + "fixture-" + std::to_string(written++) + ".jpg",
                                                  kestrova::testkit::EncodeFixture(fixture));
                }
        for (const auto& input : kestrova::testkit::BadInputs())
            kestrova::testkit::WriteBytes(folder + "bad-" + input.name, input.bytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kestrova-fuzz-seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
