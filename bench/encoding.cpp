// kestrova-encoding: what quality "auto" gives over photographs against fixed
// qualities at the same dimensions, for bench/autogoals.sh and
// docs/performance.md.
//
//   kestrova-encoding SIZE OUT-FOLDER PHOTO...
//
// Resizes each photo (exact filter) so that its shorter side is SIZE, or keeps
// its size when it is smaller, and writes into OUT-FOLDER the resized picture
// NAME.ppm, its encoding at each fixed quality NAME.qQ.jpg and at each auto
// level NAME.LEVEL.jpg (4:2:0, as the defaults have it). Prints first
// "target LEVEL CLOSENESS" for each level, then one line for each encoding: "NAME KIND QUALITY BYTES CLOSENESS
// LUMA-SSIM", KIND being "fixed" or the level's name, CLOSENESS the measure quality "auto" keeps (ColourCloseness).
#include "engine/files/filewrite.h"
#include "engine/formats/imagesource.h"
#include "engine/formats/jpegreader.h"
#include "engine/pixels/ssim.h"
#include "engine/resize.h"
#include "engine/rules/qualitysearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace kestrova;

namespace {

std::vector<std::uint8_t> PpmOf(const Image24& image)
{
    const std::string header =
        "P6\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int c = 2; c >= 0; --c)
                bytes.push_back(image.row(y)[x * 3 + c]);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kestrova-encoding SIZE OUT-FOLDER PHOTO...\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    const std::string out = std::string(argv[2]) + "/";
    const std::vector<int> qualities = {10, 20, 30, 40, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100};
    const ResizeOptions options;
    const std::pair<AutoQuality, const char*> levels[] = {
        {AutoQuality::High, "high"}, {AutoQuality::Normal, "normal"}, {AutoQuality::Small, "small"}};
    for (const auto& [level, levelName] : levels)
        std::printf("target %s %.5f\n", levelName, AutoQualityTarget(level));
    for (int i = 3; i < argc; ++i) {
        const std::unique_ptr<ImageSource> file = OpenImageSource(ImageFormat::Jpeg, ReadJpegFile(argv[i]), argv[i]);
        const int side = std::min(size, std::min(file->width(), file->height()));
        DecodePlan plan;
        plan.target = [side](int width, int height) { return TargetSizeFor(width, height, side); };
        const Image24 resized = DecodeResized(*file, plan);
        std::string name = std::string(argv[i]).substr(std::string(argv[i]).find_last_of('/') + 1);
        name = name.substr(0, name.rfind('.')) + "@" + std::to_string(resized.width()) + "x" +
               std::to_string(resized.height());
        ReplaceFileContents(out + name + ".ppm", PpmOf(resized));
        const LumaSsimReference luma(resized);
        const auto report = [&](const std::string& kind, int quality, const std::string& file) {
            const auto bytes = JpegImageFile::EncodeToMemory(resized, EncoderSettingsFor(quality, options));
            ReplaceFileContents(out + file, bytes);
            const Image24 decoded = DecodedPixels(bytes);
            std::printf("%s %s %d %zu %.5f %.5f\n", name.c_str(), kind.c_str(), quality, bytes.size(),
                        ColourCloseness(resized, decoded), luma.against(decoded));
        };
        for (const int quality : qualities)
            report("fixed", quality, name + ".q" + std::to_string(quality) + ".jpg");
        for (const auto& [level, levelName] : levels)
            report(levelName, AutoQualityFor(resized, level, options), name + "." + levelName + ".jpg");
        std::fflush(stdout);
    }
    return 0;
}
