#include "qualitysearch.h"

#include "errors.h"
#include "ssim.h"

#include <algorithm>
#include <string>

namespace kestrova {

std::optional<int> LowestQualityMeeting(int low, int high, const std::function<bool(int)>& meets)
{
    if (!meets(high))
        return std::nullopt;
    if (low >= high || meets(low))
        return std::min(low, high);
    // meets(fails) is false and meets(found) true throughout.
    int fails = low;
    int found = high;
    while (found - fails > 1) {
        const int middle = fails + (found - fails) / 2;
        (meets(middle) ? found : fails) = middle;
    }
    return found;
}

double AutoQualityTarget(AutoQuality level)
{
    switch (level) {
    case AutoQuality::High:
        return 0.990;
    case AutoQuality::Normal:
        return 0.980;
    case AutoQuality::Small:
        return 0.965;
    case AutoQuality::Off:
        break;
    }
    return 1.0;
}

EncoderSettings EncoderSettingsFor(int quality, const ResizeOptions& options, bool progressive)
{
    EncoderSettings settings;
    settings.quality = quality;
    settings.fullChroma = options.chroma == ChromaMode::Full || (options.chroma == ChromaMode::Auto && quality >= 90);
    settings.optimizeCoding = options.optimize;
    settings.progressive = options.optimize && progressive;
    return settings;
}

Image24 DecodedPixels(const std::vector<std::uint8_t>& bytes)
{
    JpegImageFile file;
    file.LoadFromMemory(bytes);
    const auto decoder = file.StartDecode();
    Image24 image(file.Width(), file.Height());
    std::vector<std::uint8_t> indices(decoder->indexed() ? std::size_t(file.Width()) : 0);
    for (int y = 0; y < file.Height(); ++y) {
        if (decoder->indexed()) {
            decoder->readRow(indices.data());
            PaletteRowToBgr(decoder->palette(), indices.data(), file.Width(), image.row(y));
        } else {
            decoder->readRow(image.row(y));
        }
    }
    decoder->finish();
    return image;
}

namespace {

// What the search holds for each pixel of its sample: the sample's copy (3
// bytes), the metric's reference planes (3 doubles) and, for the part being
// probed, its encoding, its decoded pixels and the metric's working planes
// (at most 6 doubles), counted for every pixel to keep it simple.
constexpr std::uint64_t kSearchBytesPerPixel = 3 + 3 * 8 + 3 + 3 + 6 * 8;

} // namespace

std::uint64_t QualitySearchBytes(int width, int height)
{
    std::uint64_t pixels = 0;
    for (const SampleTile& tile : SampleTiles(width, height))
        pixels += std::uint64_t(tile.crop.pixels());
    return pixels * kSearchBytesPerPixel;
}

int LowestQualityKeeping(const std::vector<SamplePart>& sample, double target, const ResizeOptions& options)
{
    // Optimised coding changes the bytes, not the pixels: the probes leave it out.
    ResizeOptions pixelsOnly = options;
    pixelsOnly.optimize = false;
    std::vector<LumaSsimReference> references;
    double scoredPixels = 0;
    for (const SamplePart& part : sample) {
        references.emplace_back(part.pixels);
        scoredPixels += double(part.scored.pixels());
    }
    const auto meets = [&](int quality) {
        double total = 0;
        for (std::size_t i = 0; i < sample.size(); ++i) {
            const auto bytes = JpegImageFile::EncodeToMemory(sample[i].pixels, EncoderSettingsFor(quality, pixelsOnly));
            total += references[i].sumOver(DecodedPixels(bytes), sample[i].scored);
        }
        // An empty picture is kept whatever the quality, as LumaSsim has it.
        return (scoredPixels > 0 ? total / scoredPixels : 1.0) >= target;
    };
    return LowestQualityMeeting(kAutoQualityLowest, 100, meets).value_or(100);
}

int AutoQualityFor(const Image24& image, AutoQuality level, const ResizeOptions& options)
{
    const std::uint64_t needed = QualitySearchBytes(image.width(), image.height());
    if (needed > MaxJpegFileBytes())
        throw Error("Choosing the quality needs " + std::to_string(needed >> 20) + " MB, over the memory limit of " +
                    std::to_string(MaxJpegFileBytes() >> 20) + " MB");
    return LowestQualityKeeping(SampleOf(image), AutoQualityTarget(level), options);
}

} // namespace kestrova
