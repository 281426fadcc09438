// kestrova-encoding: what quality "auto" and "Optimise file size" give over
// photographs, against quality 80 at the same dimensions, for
// bench/encoding.sh and docs/performance.md.
//
//   kestrova-encoding SIZE PHOTO...
//
// For each photo resized (exact filter) so that its shorter side is SIZE:
// the bytes and the SSIM on luma (against the un-encoded resized picture) of
// quality 80, of each auto level, and the bytes of quality 80 optimised.
#include "engine/formats/jpegreader.h"
#include "engine/pixels/ssim.h"
#include "engine/resize.h"
#include "engine/rules/qualitysearch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kestrova;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrova-encoding SIZE PHOTO...\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    std::printf("| photo | q80 bytes | q80 SSIM | optimised q80 bytes | level | quality | bytes | x q80 | SSIM |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (int i = 2; i < argc; ++i) {
        const std::unique_ptr<ImageSource> file = OpenImageSource(ImageFormat::Jpeg, ReadJpegFile(argv[i]), argv[i]);
        DecodePlan plan;
        plan.target = [size](int width, int height) { return TargetSizeFor(width, height, size); };
        const Image24 resized = DecodeResized(*file, plan);
        ResizeOptions options;
        const auto q80 = JpegImageFile::EncodeToMemory(resized, 80);
        const double q80Ssim = LumaSsim(resized, DecodedPixels(q80));
        ResizeOptions optimised;
        optimised.optimize = true;
        auto baseline = JpegImageFile::EncodeToMemory(resized, EncoderSettingsFor(80, optimised));
        const auto progressive = JpegImageFile::EncodeToMemory(resized, EncoderSettingsFor(80, optimised, true));
        const std::size_t optimisedBytes = std::min(baseline.size(), progressive.size());
        if (DecodedPixels(baseline) != DecodedPixels(q80) || DecodedPixels(progressive) != DecodedPixels(q80))
            std::printf("(the optimised encodings decode to other pixels)\n");
        const std::string name = std::string(argv[i]).substr(std::string(argv[i]).find_last_of('/') + 1);
        for (const auto& [level, levelName] :
             {std::pair{AutoQuality::High, "high"}, {AutoQuality::Normal, "normal"}, {AutoQuality::Small, "small"}}) {
            const int quality = AutoQualityFor(resized, level, options);
            const auto bytes = JpegImageFile::EncodeToMemory(resized, EncoderSettingsFor(quality, options));
            std::printf("| %s %dx%d | %zu | %.4f | %zu | %s | %d | %zu | %.2f | %.4f |\n", name.c_str(),
                        resized.width(), resized.height(), q80.size(), q80Ssim, optimisedBytes, levelName, quality,
                        bytes.size(), double(bytes.size()) / double(q80.size()),
                        LumaSsim(resized, DecodedPixels(bytes)));
        }
    }
    return 0;
}
