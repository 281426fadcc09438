#include "qualitysearch.h"

#include "ssim.h"

#include <algorithm>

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

int AutoQualityFor(const Image24& image, AutoQuality level, const ResizeOptions& options)
{
    const double target = AutoQualityTarget(level);
    // Optimised coding changes the bytes, not the pixels: the probes leave it out.
    ResizeOptions pixelsOnly = options;
    pixelsOnly.optimize = false;
    const auto meets = [&](int quality) {
        const auto bytes = JpegImageFile::EncodeToMemory(image, EncoderSettingsFor(quality, pixelsOnly));
        return LumaSsim(image, DecodedPixels(bytes)) >= target;
    };
    return LowestQualityMeeting(kAutoQualityLowest, 100, meets).value_or(100);
}

} // namespace kestrova
