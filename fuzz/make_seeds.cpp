// Writes the fuzzing seeds that come from the tests' own fixtures: small encoded
// images of every kind the tests make, the table of bad and unusual files, and
// the small hostile files.
// Usage: kestrova-fuzz-seeds FOLDER
#include "support/bad_inputs.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/hostile_fixtures.h"
#include "support/photo_fixtures.h"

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
                                           JpegFixture::Kind::Cmyk, JpegFixture::Kind::Ycck};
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
        // Photo information: a camera's EXIF in each orientation and byte order,
        // XMP and a comment, ICC profiles in one piece and in several, and CMYK
        // with its own profile.
        using namespace kestrova::testkit;
        const auto photo = EncodeFixture({33, 7});
        const std::string xmp = "http://ns.adobe.com/xap/1.0/" + std::string(1, '\0') +
                                "<x:xmpmeta><exif:GPSLatitude>1</exif:GPSLatitude></x:xmpmeta>";
        const kestrova::JpegSegment xmpSegment{0xE1, {xmp.begin(), xmp.end()}};
        for (int orientation = 1; orientation <= 8; ++orientation)
            WriteBytes(folder + "photo-exif-" + std::to_string(orientation) + ".jpg",
                       WithSegments(photo, {{0xE1, CameraExif(orientation, 33, 7, orientation % 2 == 0)},
                                            xmpSegment,
                                            {0xFE, {'n', 'o', 't', 'e'}}}));
        WriteBytes(folder + "photo-icc-whole.jpg", WithSegments(photo, IccSegments(WideRgbProfile(), 65519)));
        WriteBytes(folder + "photo-icc-pieces.jpg", WithSegments(photo, IccSegments(WideRgbProfile(), 97)));
        WriteBytes(folder + "photo-cmyk-icc.jpg", WithSegments(EncodeFixture({9, 13, JpegFixture::Kind::Cmyk}),
                                                               IccSegments(FlatCmykProfile(200, 40, 90), 300)));
        // The other formats, each kind its writer makes, with EXIF and a
        // profile in some; the harness of each format takes its extension.
        using Kind = FormatFixture::Kind;
        const struct {
            const char* extension;
            std::vector<std::uint8_t> (*encode)(const FormatFixture&);
            std::vector<Kind> kinds;
        } formats[] = {
            {"png", EncodePng, {Kind::Rgb, Kind::Rgb16, Kind::Grey, Kind::Palette, Kind::RgbAlpha}},
            {"webp", EncodeWebP, {Kind::Rgb, Kind::RgbAlpha}},
            {"tif", EncodeTiff, {Kind::Rgb, Kind::Rgb16, Kind::Grey, Kind::RgbAlpha, Kind::Cmyk}},
            {"heic", EncodeHeif, {Kind::Rgb}},
        };
        for (const auto& format : formats)
            for (const Kind kind : format.kinds)
                for (int variant = 0; variant < 2; ++variant) {
                    FormatFixture fixture;
                    fixture.width = variant ? 17 : 8;
                    fixture.height = variant ? 5 : 8;
                    fixture.kind = kind;
                    fixture.interlaced = variant == 1;
                    fixture.orientation = variant ? 6 : 1;
                    if (variant) {
                        std::vector<std::uint8_t> exif = CameraExif(6, 17, 5);
                        fixture.exif.assign(exif.begin() + 6, exif.end());
                        fixture.icc = kind == Kind::Cmyk   ? FlatCmykProfile(200, 40, 90)
                                      : kind == Kind::Grey ? GreyProfile()
                                                           : WideRgbProfile();
                    }
                    WriteBytes(folder + "format-" + std::to_string(written++) + "." + format.extension,
                               format.encode(fixture));
                }
        for (const auto& input : kestrova::testkit::BadInputs())
            kestrova::testkit::WriteBytes(folder + "bad-" + input.name, input.bytes);
        // The hostile files small enough to mutate (a fuzzer's inputs stay
        // within a few kilobytes); the large ones are in the benchmark.
        for (const auto& hostile : kestrova::testkit::HostileFiles())
            if (const auto bytes = hostile.make(); bytes.size() <= 4096)
                kestrova::testkit::WriteBytes(folder + "hostile-" + hostile.name, bytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kestrova-fuzz-seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
