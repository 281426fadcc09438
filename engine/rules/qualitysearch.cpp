#include "engine/rules/qualitysearch.h"

#include "engine/base/errors.h"
#include "engine/formats/picturelimits.h"
#include "engine/pixels/ssim.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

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
        return 0.8790;
    case AutoQuality::Normal:
        return 0.8415;
    case AutoQuality::Small:
        return 0.7708;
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

namespace {

// A JPEG held in memory decoded one 24-bit row at a time, into one row's buffer.
class DecodedRows {
public:
    explicit DecodedRows(std::vector<std::uint8_t> bytes)
    {
        file_.LoadFromMemory(std::move(bytes));
        decoder_ = file_.StartDecode();
        row_.resize(std::size_t(file_.Width()) * 3);
        if (decoder_->indexed())
            indices_.resize(std::size_t(file_.Width()));
    }

    int width() const { return file_.Width(); }
    int height() const { return file_.Height(); }

    // The next row, valid until the next call.
    const std::uint8_t* next()
    {
        if (decoder_->indexed()) {
            decoder_->readRow(indices_.data());
            PaletteRowToBgr(decoder_->palette(), indices_.data(), file_.Width(), row_.data());
        } else {
            decoder_->readRow(row_.data());
        }
        return row_.data();
    }

    void finish() { decoder_->finish(); }

private:
    JpegImageFile file_;
    std::unique_ptr<JpegRowDecoder> decoder_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> indices_;
};

} // namespace

Image24 DecodedPixels(const std::vector<std::uint8_t>& bytes)
{
    DecodedRows rows(bytes);
    Image24 image(rows.width(), rows.height());
    for (int y = 0; y < rows.height(); ++y)
        std::copy_n(rows.next(), std::size_t(rows.width()) * 3, image.row(y));
    rows.finish();
    return image;
}

std::uint64_t QualitySearchBytes(int width, int height)
{
    // For each of the sample's parts: its copy, the metric's reference and the
    // probe's encoding (at most 3 bytes a pixel); for the part being probed, a
    // decoded row with its palette indices and the metric's working rows.
    std::uint64_t bytes = 0;
    std::uint64_t probing = 0;
    for (const SampleTile& tile : SampleTiles(width, height)) {
        const int w = tile.crop.width;
        const int h = tile.crop.height;
        bytes += std::uint64_t(tile.crop.pixels()) * (3 + 3) + SsimReferenceBytes(w, h, SsimPlanes::Colour);
        probing = std::max(probing, std::uint64_t(w) * 4 + SsimWorkingBytes(w, h, SsimPlanes::Colour));
    }
    return bytes + probing;
}

namespace {

// The encodings of a sample's parts scored against the parts, each part's
// statistics worked out once for every encoding scored.
class SampleScorer {
public:
    explicit SampleScorer(const std::vector<SamplePart>& sample) : sample_(sample)
    {
        for (const SamplePart& part : sample) {
            references_.emplace_back(part.pixels, SsimPlanes::Colour);
            scoredPixels_ += double(part.scored.pixels());
        }
    }

    // The PooledCloseness over the sample of its parts encoded as `settings` say.
    double closeness(EncoderSettings settings) const
    {
        // Optimised coding changes the bytes, not the pixels: the probes leave it out.
        settings.optimizeCoding = false;
        settings.progressive = false;
        SsimSums sums;
        for (std::size_t i = 0; i < sample_.size(); ++i) {
            // Scored as it decodes, row by row: the decoded picture is never held whole.
            DecodedRows rows(JpegImageFile::EncodeToMemory(sample_[i].pixels, settings));
            if (rows.width() != sample_[i].pixels.width() || rows.height() != sample_[i].pixels.height())
                throw Error("SSIM compares images of the same size");
            sums += references_[i].sumsOver([&](int) { return rows.next(); }, sample_[i].scored);
            rows.finish();
        }
        // An empty picture is kept whatever the quality.
        return PooledCloseness(sums, scoredPixels_);
    }

private:
    const std::vector<SamplePart>& sample_;
    std::vector<SsimReference> references_;
    double scoredPixels_ = 0;
};

} // namespace

int LowestQualityKeeping(const std::vector<SamplePart>& sample, double target, const ResizeOptions& options)
{
    const SampleScorer scorer(sample);
    const double best = scorer.closeness(EncoderSettingsFor(100, options));
    const double reachable = std::min(target, best - kUnreachableTargetMargin);
    const auto meets = [&](int quality) { return scorer.closeness(EncoderSettingsFor(quality, options)) >= reachable; };
    // Quality 100 meets `reachable`, and one below the lowest is taken to
    // fail; the bisection starts at quality 80, near where most photos land,
    // which saves one to three probes against starting from the lowest.
    int fails = kAutoQualityLowest - 1;
    int found = 100;
    (meets(kAutoQualityFirstGuess) ? found : fails) = kAutoQualityFirstGuess;
    while (found - fails > 1) {
        const int middle = fails + (found - fails) / 2;
        (meets(middle) ? found : fails) = middle;
    }
    return found;
}

int AutoQualityFor(const Image24& image, AutoQuality level, const ResizeOptions& options)
{
    const std::uint64_t needed = QualitySearchBytes(image.width(), image.height());
    CheckQualitySearchMemory(needed);
    return LowestQualityKeeping(SampleOf(image), AutoQualityTarget(level), options);
}

} // namespace kestrova
