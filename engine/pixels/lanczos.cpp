/*
 * Resizes pictures with a three-lobed Lanczos filter in fixed-point arithmetic, in linear light
 * when asked. LanczosTapsFor works out, for each target column or row, which source samples count
 * and by how much. ResampleLanczos then goes down the target: it sends the source rows newly
 * needed through the horizontal pass into a ring of rows, and the vertical pass weighs that ring
 * into one target row. Samples between the passes keep extra fraction bits, whose number depends
 * on linearLight, so both passes must be given the same flag. Source rows are requested in
 * increasing order, each at most once.
 */
#include "engine/pixels/lanczos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kestrova {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLobes = 3.0;
// The horizontal pass sums its products in blocks of this many.
constexpr int kHorizontalBlock = 8;

// The product of sinc(x) and sinc(x / 3). At 0 the formula would divide 0 by 0, so its limit 1 is
// returned. Between the lobes it goes negative: Lanczos3(1.5) is about -0.135, which is why later
// sums can leave the range of a sample.
double Lanczos3(double x)
{
    x = std::fabs(x);
    if (x < 1e-12)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    const double px = kPi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

constexpr int kLinearMax = (1 << kLinearLightBits) - 1;

double SrgbToLinear(double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); }

double LinearToSrgb(double value)
{
    return value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1 / 2.4) - 0.055;
}

} // namespace

// Maps an sRGB byte to linear light, 0 to 0 and 255 to kLinearMax. It is built once, on the first
// call. The int16 entries hold only while kLinearLightBits is at most 15.
const std::int16_t* SrgbToLinearTable()
{
    static const auto table = [] {
        std::array<std::int16_t, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[std::size_t(i)] = static_cast<std::int16_t>(std::lround(SrgbToLinear(i / 255.0) * kLinearMax));
        return values;
    }();
    return table.data();
}

// The way back, indexed by linear value. It has kLinearMax + 1 entries, so callers must clamp to
// 0..kLinearMax before the lookup.
const std::uint8_t* LinearToSrgbTable()
{
    static const auto table = [] {
        std::array<std::uint8_t, kLinearMax + 1> values{};
        for (int i = 0; i <= kLinearMax; ++i)
            values[std::size_t(i)] = static_cast<std::uint8_t>(std::lround(LinearToSrgb(double(i) / kLinearMax) * 255));
        return values;
    }();
    return table.data();
}

// Picks the strongest reduction that still leaves both sides at least twice the target, so that
// the filter has detail to work on. The tighter side decides: 4000 x 3000 to 500 x 500 gives
// factors 8 and 6; 6 / 8 and 6 / 4 are below 2, 6 / 2 is 3, so the result is 2.
int ShrinkOnLoadDenominator(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
{
    const double factor =
        std::min(double(sourceWidth) / double(targetWidth), double(sourceHeight) / double(targetHeight));
    for (int denominator : {8, 4, 2})
        if (factor / denominator >= 2.0)
            return denominator;
    return 1;
}

// `extent` is the length of source the target covers and may be fractional, a little less than
// `sourceSide`. For 1000 samples to 250 the scale is 4, the support 12 and the taps 25; with a
// strideMultiple of 8 the stride is 32.
LanczosTaps LanczosTapsFor(int sourceSide, double extent, int targetSide, int strideMultiple)
{
    const double scale = extent / targetSide;
    // Shrinking widens the kernel to cover every source sample; enlarging keeps it at its natural
    // width, so a support of 3 and at most 7 taps.
    const double stretch = std::max(scale, 1.0);
    const double support = kLobes * stretch;

    LanczosTaps result;
    result.taps = std::min(sourceSide, 2 * int(std::ceil(support)) + 1);
    result.stride = (result.taps + strideMultiple - 1) / strideMultiple * strideMultiple;
    result.first.resize(std::size_t(targetSide));
    result.weights.assign(std::size_t(targetSide) * std::size_t(result.stride), 0);

    std::vector<double> kernel(std::size_t(result.taps));
    for (int i = 0; i < targetSide; ++i) {
        // Lines up pixel centres, not corners: at scale 4, target 0 is centred on 1.5, the middle
        // of source samples 0 to 3.
        const double centre = (i + 0.5) * scale - 0.5;
        // Samples exactly `support` away weigh 0 and are left out. With centre 1.5 and support 12,
        // the range -10 to 13 is cut to 0 to 13.
        const int low = std::max(0, int(std::floor(centre - support)) + 1);
        const int high = std::min(sourceSide - 1, int(std::ceil(centre + support)) - 1);
        // Pulled back near the end so that `taps` samples from here lie inside the source. For
        // 1000 to 250, the last target has low 986 but first 975; its first 11 weights stay 0.
        const int first = std::max(0, std::min(low, sourceSide - result.taps));
        result.first[std::size_t(i)] = first;

        std::fill(kernel.begin(), kernel.end(), 0.0);
        double total = 0;
        for (int x = low; x <= high && x - first < result.taps; ++x) {
            const double weight = Lanczos3((x - centre) / stretch);
            kernel[std::size_t(x - first)] = weight;
            total += weight;
        }

        // Round each weight, then give what rounding lost or gained to the
        // largest: the fixed-point weights sum to exactly one.
        std::int16_t* weights = &result.weights[std::size_t(i) * std::size_t(result.stride)];
        int sum = 0;
        int largest = 0;
        for (int k = 0; k < result.taps; ++k) {
            // Dividing by the total makes up for kernel parts cut off at the picture's edge, which
            // would otherwise darken it.
            weights[k] =
                static_cast<std::int16_t>(std::lround(kernel[std::size_t(k)] / total * (1 << kLanczosWeightBits)));
            sum += weights[k];
            if (weights[k] > weights[largest])
                largest = k;
        }
        weights[largest] = static_cast<std::int16_t>(weights[largest] + (1 << kLanczosWeightBits) - sum);
    }
    return result;
}

LanczosHorizontalPass::LanczosHorizontalPass(int sourceWidth, double extent, int targetWidth, bool linearLight)
    : sourceWidth_(sourceWidth), toLinear_(linearLight ? SrgbToLinearTable() : nullptr),
      columns_(LanczosTapsFor(sourceWidth, extent, targetWidth, kHorizontalBlock))
{
    // The last window starts at sourceWidth - taps and reads `stride` samples.
    planeLength_ = std::size_t(sourceWidth) + std::size_t(columns_.stride - columns_.taps);
    // The few samples past sourceWidth stay 0 and only meet the zero weights that pad each stride.
    // With width 1000, 25 taps and stride 32, a plane is 1007 long and the last window reads 975
    // to 1006.
    planes_.assign(planeLength_ * 3, 0);
}

// Splits the row into one plane per channel, so that the inner loop runs over contiguous samples,
// then filters each. Overshoot from negative weights is kept in `out`; only the vertical pass
// clamps.
void LanczosHorizontalPass::run(const std::uint8_t* source, std::int16_t* out)
{
    const int shift = kLanczosWeightBits - (toLinear_ ? kLinearIntermediateBits : kLanczosIntermediateBits);
    // Half of the divisor, added before the shift: with a shift of 4, -25 becomes (-25 + 8) >> 4 =
    // -2.
    const std::int32_t half = 1 << (shift - 1);
    for (int channel = 0; channel < 3; ++channel) {
        std::int16_t* plane = &planes_[std::size_t(channel) * planeLength_];
        if (toLinear_) {
            for (int x = 0; x < sourceWidth_; ++x)
                plane[x] = toLinear_[source[x * 3 + channel]];
        } else {
            for (int x = 0; x < sourceWidth_; ++x)
                plane[x] = source[x * 3 + channel];
        }
    }
    const int stride = columns_.stride;
    const std::size_t targetWidth = columns_.first.size();
    for (int channel = 0; channel < 3; ++channel) {
        const std::int16_t* plane = &planes_[std::size_t(channel) * planeLength_];
        const std::int16_t* weights = columns_.weights.data();
        for (std::size_t x = 0; x < targetWidth; ++x) {
            const std::int16_t* samples = plane + columns_.first[x];
            std::int32_t sum = half;
            for (int k = 0; k < stride; k += kHorizontalBlock)
                for (int j = k; j < k + kHorizontalBlock; ++j)
                    sum += samples[j] * weights[j];
            // An arithmetic shift: rounds to nearest, negative values included.
            out[x * 3 + std::size_t(channel)] = static_cast<std::int16_t>(sum >> shift);
            weights += stride;
        }
    }
}

void LanczosVerticalPass(const std::int16_t* const* rows, const std::int16_t* weights, int taps, int count,
                         std::int32_t* sum, std::uint8_t* out, bool linearLight)
{
    // Removes the weights' bits and the fraction bits the horizontal pass left in its samples.
    const int shift = kLanczosWeightBits + (linearLight ? kLinearIntermediateBits : kLanczosIntermediateBits);
    // Tap by tap over whole rows, in blocks of kLanczosRowBlock: loops of a
    // fixed count over contiguous arrays, which g++ vectorises even at -O2.
    // `rows` and `sum` hold whole blocks; the samples past `count` are unused.
    const int padded = PaddedRowLength(count);
    // The first tap assigns rather than adds, so `sum` needs no clearing between rows; it also
    // puts in the rounding half.
    for (int i = 0; i < padded; i += kLanczosRowBlock)
        for (int j = i; j < i + kLanczosRowBlock; ++j)
            sum[j] = (std::int32_t(1) << (shift - 1)) + rows[0][j] * std::int32_t(weights[0]);
    for (int k = 1; k < taps; ++k) {
        const std::int16_t* row = rows[k];
        const std::int32_t weight = weights[k];
        for (int i = 0; i < padded; i += kLanczosRowBlock)
            for (int j = i; j < i + kLanczosRowBlock; ++j)
                sum[j] += row[j] * weight;
    }
    if (linearLight) {
        const std::uint8_t* toSrgb = LinearToSrgbTable();
        // The clamp also keeps overshoot from indexing outside the table.
        for (int i = 0; i < count; ++i)
            out[i] = toSrgb[std::clamp(sum[i] >> shift, 0, kLinearMax)];
        return;
    }
    const auto clamped = [&](int i) { return static_cast<std::uint8_t>(std::clamp(sum[i] >> shift, 0, 255)); };
    int i = 0;
    for (; i + kLanczosRowBlock <= count; i += kLanczosRowBlock)
        for (int j = i; j < i + kLanczosRowBlock; ++j)
            out[j] = clamped(j);
    // The remainder goes singly because `out`, unlike `sum`, has no padding: writing a whole block
    // would run into the next row.
    for (; i < count; ++i)
        out[i] = clamped(i);
}

void ResampleLanczos(SourceRows& source, const DecodedExtent& extent, Image24& target, bool linearLight)
{
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    const int targetWidth = target.width();
    const int targetHeight = target.height();
    const double denominator = extent.denominator;
    // When the decoder rounded a reduced size up, the true extent is smaller: a file 1001 wide at
    // denominator 2 covers 500.5 of 501 samples.
    LanczosHorizontalPass horizontal(sourceWidth, std::min(double(sourceWidth), extent.fileWidth / denominator),
                                     targetWidth, linearLight);
    const LanczosTaps rows =
        LanczosTapsFor(sourceHeight, std::min(double(sourceHeight), extent.fileHeight / denominator), targetHeight);

    // The ring: source row r, once through the horizontal pass, is kept in
    // slot r % taps until the target rows that need it are written.
    const int count = targetWidth * 3;
    const auto stride = std::size_t(PaddedRowLength(count));
    const auto ringRows = std::size_t(rows.taps);
    std::vector<std::int16_t> ring(ringRows * stride);
    std::vector<const std::int16_t*> window(ringRows);
    std::vector<std::int32_t> sum(stride);

    int next = 0; // the next source row the horizontal pass takes
    int lastRun = -1;
    for (int y = 0; y < targetHeight; ++y) {
        const int first = rows.first[std::size_t(y)];
        // Rows no target row needs are passed over; the first row needed is never
        // before one already taken, because `first` only grows.
        next = std::max(next, first);
        // A new row overwrites the one `taps` before it, which lies above `first` and is finished
        // with. With 7 taps and first 3, rows 3 to 9 sit in slots 3, 4, 5, 6, 0, 1, 2.
        for (; next < first + rows.taps; ++next) {
            std::int16_t* slot = &ring[std::size_t(next) % ringRows * stride];
            const std::uint8_t* row = source.row(next);
            // A row the same as the one before (a decoder's uniform fill) gives
            // the same samples.
            if (lastRun == next - 1 && source.sameAsPrevious(next)) {
                const std::int16_t* previous = &ring[std::size_t(lastRun) % ringRows * stride];
                // With a single tap both rows share one slot, which already holds the samples.
                if (previous != slot)
                    std::copy_n(previous, stride, slot);
            } else {
                horizontal.run(row, slot);
            }
            lastRun = next;
        }
        // Undoes the ring's rotation, so that window[k] is source row first + k and meets weight
        // k.
        for (std::size_t k = 0; k < ringRows; ++k)
            window[k] = &ring[(std::size_t(first) + k) % ringRows * stride];
        // Row y's weights are found at y * taps, which relies on the vertical stride being equal
        // to the taps.
        LanczosVerticalPass(window.data(), &rows.weights[std::size_t(y) * ringRows], rows.taps, count, sum.data(),
                            target.row(y), linearLight);
    }
}

void ResampleLanczos(const Image24& source, const DecodedExtent& extent, Image24& target)
{
    Image24Rows rows(source);
    ResampleLanczos(rows, extent, target);
}

// The target has 24 bits because a weighted mix of palette colours need not be in the palette.
void ResampleLanczos(const PaletteImage& source, const DecodedExtent& extent, Image24& target)
{
    PaletteRows rows(source);
    ResampleLanczos(rows, extent, target);
}

} // namespace kestrova
