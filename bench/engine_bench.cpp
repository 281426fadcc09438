// kestrova-bench: the resampler's speed, and what one whole-file resize costs
// next to the decode and encode it cannot avoid.
//
// The photographs come from the sample folder beside the project, or from
// $KESTROVA_SAMPLES when that is set.
#include "engine/base/errors.h"
#include "engine/files/filewrite.h"
#include "engine/formats/jpegfile.h"
#include "engine/formats/jpegreader.h"
#include "engine/pixels/image24.h"
#include "engine/pixels/lanczos.h"
#include "engine/pixels/resample.h"
#include "engine/resize.h"
#include "median.h"
#include "support/wholeimage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrova;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kPhotos[] = {
    "painting-6000x4000.jpg",            // baseline, 4:4:4, 24 MP
    "seeding-5312x2988-progressive.jpg", // progressive, 4:2:0, 16 MP
};

std::string SamplePath(const std::string& name)
{
    const char* folder = std::getenv("KESTROVA_SAMPLES");
    return std::string(folder && *folder ? folder : KESTROVA_SAMPLE_FOLDER) + "/" + name;
}

// A smooth pattern, so that the resampler works on pixels that differ.
Image24 Pattern(int width, int height)
{
    Image24 image(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<std::uint8_t>(x * 7 + y * 3);
            row[x * 3 + 1] = static_cast<std::uint8_t>(x * 5 + y * 11);
            row[x * 3 + 2] = static_cast<std::uint8_t>((x * y) >> 4);
        }
    }
    return image;
}

// Decodes every row of `file` with the program's decoder settings, keeping none.
void DecodeRowsOnly(const JpegImageFile& file)
{
    const auto decoder = file.StartDecode();
    std::vector<std::uint8_t> row(std::size_t(decoder->width()) * 3);
    while (decoder->rowsRead() < decoder->height())
        decoder->readRow(row.data());
    decoder->finish();
    benchmark::DoNotOptimize(row.data());
}

// A copy of a sample photograph in a private folder, for the runs that write.
class PhotoCopy {
public:
    explicit PhotoCopy(const std::string& name)
    {
        std::string pattern = (fs::temp_directory_path() / "kestrova-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        path_ = (folder_ / name).string();
        fs::copy_file(SamplePath(name), path_);
    }
    ~PhotoCopy()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    PhotoCopy(const PhotoCopy&) = delete;
    PhotoCopy& operator=(const PhotoCopy&) = delete;
    const std::string& path() const { return path_; }

private:
    fs::path folder_;
    std::string path_;
};

void SetMegapixelRates(benchmark::State& state, const Image24& source, const Image24& target)
{
    state.counters["source_MP/s"] = benchmark::Counter(double(source.width()) * source.height() / 1e6,
                                                       benchmark::Counter::kIsIterationInvariantRate);
    state.counters["target_MP/s"] = benchmark::Counter(double(target.width()) * target.height() / 1e6,
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

// ResampleBilinear on an image in memory: source width and height, target width and height.
void BM_ResampleBilinear(benchmark::State& state)
{
    const Image24 source = Pattern(int(state.range(0)), int(state.range(1)));
    Image24 target(int(state.range(2)), int(state.range(3)));
    for (auto _ : state) {
        ResampleBilinear(source, target);
        benchmark::DoNotOptimize(target.row(0));
        benchmark::ClobberMemory();
    }
    SetMegapixelRates(state, source, target);
}
BENCHMARK(BM_ResampleBilinear)
    ->ArgNames({"sw", "sh", "tw", "th"})
    ->Args({6000, 4000, 600, 400})
    ->Args({6000, 4000, 3000, 2000})
    ->Args({600, 400, 6000, 4000})
    ->Unit(benchmark::kMillisecond);

// The Lanczos filter's two passes on their own: source width and height (the
// decoded size, after any shrink on load), target width and height. The
// horizontal pass counts the source pixels it reads (every source row, each
// made into a target-wide row); the vertical pass the target pixels it writes.
void BM_LanczosHorizontalPass(benchmark::State& state)
{
    const Image24 source = Pattern(int(state.range(0)), int(state.range(1)));
    LanczosHorizontalPass horizontal(source.width(), source.width(), int(state.range(2)));
    std::vector<std::int16_t> out(std::size_t(state.range(2)) * 3);
    for (auto _ : state) {
        for (int y = 0; y < source.height(); ++y)
            horizontal.run(source.row(y), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["source_MP/s"] = benchmark::Counter(double(source.width()) * source.height() / 1e6,
                                                       benchmark::Counter::kIsIterationInvariantRate);
    state.counters["taps"] = horizontal.taps();
}

void BM_LanczosVerticalPass(benchmark::State& state)
{
    const int sourceHeight = int(state.range(1));
    const int targetWidth = int(state.range(2));
    const int targetHeight = int(state.range(3));
    const LanczosTaps rows = LanczosTapsFor(sourceHeight, sourceHeight, targetHeight);
    const int count = targetWidth * 3;
    const auto stride = std::size_t(PaddedRowLength(count));
    std::vector<std::int16_t> ring(std::size_t(rows.taps) * stride);
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<std::int16_t>((i * 37) % (256 << kLanczosIntermediateBits));
    std::vector<const std::int16_t*> window(std::size_t(rows.taps));
    for (std::size_t k = 0; k < window.size(); ++k)
        window[k] = &ring[k * stride];
    std::vector<std::int32_t> sum(stride);
    Image24 target(targetWidth, targetHeight);
    for (auto _ : state) {
        for (int y = 0; y < targetHeight; ++y)
            LanczosVerticalPass(window.data(), &rows.weights[std::size_t(y) * std::size_t(rows.taps)], rows.taps, count,
                                sum.data(), target.row(y));
        benchmark::DoNotOptimize(target.row(0));
        benchmark::ClobberMemory();
    }
    state.counters["target_MP/s"] =
        benchmark::Counter(double(targetWidth) * targetHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["taps"] = rows.taps;
}

// 1500 x 1000 -> 600 x 400 is the 24 MP painting at 400 after its shrink on
// load by 4; 2656 x 1494 -> 711 x 400 the 16 MP photograph after 1/2; the third
// is a shrink by 2.4 with no shrink on load.
void LanczosSizes(benchmark::internal::Benchmark* family)
{
    family->ArgNames({"sw", "sh", "tw", "th"})
        ->Args({1500, 1000, 600, 400})
        ->Args({2656, 1494, 711, 400})
        ->Args({2268, 1512, 945, 630})
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LanczosHorizontalPass)->Apply(LanczosSizes);
BENCHMARK(BM_LanczosVerticalPass)->Apply(LanczosSizes);

// Both passes through the ring, on an image in memory.
void BM_ResampleLanczos(benchmark::State& state)
{
    const Image24 source = Pattern(int(state.range(0)), int(state.range(1)));
    Image24 target(int(state.range(2)), int(state.range(3)));
    for (auto _ : state) {
        Image24Rows rows(source);
        ResampleLanczos(rows, {source.width(), source.height(), 1}, target);
        benchmark::DoNotOptimize(target.row(0));
        benchmark::ClobberMemory();
    }
    SetMegapixelRates(state, source, target);
}
BENCHMARK(BM_ResampleLanczos)->Apply(LanczosSizes);

// The decode alone: every row of the photograph, nothing kept.
void BM_Decode(benchmark::State& state)
{
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(SamplePath(kPhotos[state.range(0)])));
    for (auto _ : state)
        DecodeRowsOnly(file);
    state.SetLabel(kPhotos[state.range(0)]);
    state.counters["MP/s"] =
        benchmark::Counter(double(file.Width()) * file.Height() / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Decode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The whole-image decode, as the preview of a picture would need it.
void BM_DecodeWholeImage(benchmark::State& state)
{
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(SamplePath(kPhotos[state.range(0)])));
    for (auto _ : state)
        benchmark::DoNotOptimize(testkit::DecodeWholeImage(file));
    state.SetLabel(kPhotos[state.range(0)]);
}
BENCHMARK(BM_DecodeWholeImage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The encode alone of the photograph's 400-pixel result.
void BM_EncodeTarget(benchmark::State& state)
{
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(SamplePath(kPhotos[state.range(0)])));
    const TargetSize size = TargetSizeFor(file.Width(), file.Height(), 400);
    const Image24 target = Pattern(size.width, size.height);
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegImageFile::EncodeToMemory(target, 80));
    state.SetLabel(kPhotos[state.range(0)]);
}
BENCHMARK(BM_EncodeTarget)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The whole ResizeImageFile at size 400: read, decode, resample, encode, write,
// with the bilinear filter (0) or the Lanczos filter (1).
void BM_ResizeImageFile(benchmark::State& state)
{
    const PhotoCopy photo(kPhotos[state.range(0)]);
    ResizeOptions options;
    options.filter = state.range(1) ? ResampleFilter::Lanczos : ResampleFilter::Bilinear;
    for (auto _ : state)
        benchmark::DoNotOptimize(ResizeImageFile(JobFor(photo.path(), options)));
    state.SetLabel(std::string(kPhotos[state.range(0)]) + (state.range(1) ? ", lanczos" : ", bilinear"));
}
BENCHMARK(BM_ResizeImageFile)
    ->ArgNames({"photo", "lanczos"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Files built to exhaust a decoder, made here from a small encoded pattern:
// (0) a baseline header that declares 65500 x 65500 pixels over a few hundred
// bytes of data, and (1) a progressive 11000 x 11000 one with 2000 empty scans.
// The first is written (with its warning), the second refused; each should
// take well under a second.
std::vector<std::uint8_t> HostileFile(int which)
{
    std::vector<std::uint8_t> jpeg = JpegImageFile::EncodeToMemory(Pattern(16, 16), 50);
    const auto marker = [&](std::uint8_t code) {
        for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
                return i;
        throw std::runtime_error("no such marker");
    };
    const int side = which == 0 ? 65500 : 11000;
    const std::size_t frame = marker(0xC0);
    jpeg[frame + 5] = jpeg[frame + 7] = std::uint8_t(side >> 8);
    jpeg[frame + 6] = jpeg[frame + 8] = std::uint8_t(side);
    if (which == 0)
        return jpeg;
    // Progressive: the header up to the scan, then 2000 DC scans of all three
    // components with no data at all.
    jpeg[frame + 1] = 0xC2;
    jpeg.resize(marker(0xDA));
    const std::uint8_t emptyScan[] = {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 0, 0};
    for (int i = 0; i < 2000; ++i)
        jpeg.insert(jpeg.end(), std::begin(emptyScan), std::end(emptyScan));
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

void BM_HostileFile(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("kestrova-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "hostile.jpg").string();
    const auto bytes = HostileFile(int(state.range(0)));
    ReplaceFileContents(path, bytes);
    ResizeOptions options;
    options.filter = state.range(1) ? ResampleFilter::Lanczos : ResampleFilter::Bilinear;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ResizeImageFile(JobFor(path, options)));
        } catch (const Error&) {
            // Refused, as it should be.
        }
    }
    fs::remove_all(folder);
    state.SetLabel(std::string(state.range(0) == 0 ? "65500 x 65500 declared" : "2000 empty scans") +
                   (state.range(1) ? ", lanczos" : ", bilinear"));
}
BENCHMARK(BM_HostileFile)->ArgNames({"file", "lanczos"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The time this thread has spent on a processor.
Clock::duration ThreadCpuTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Wall and processor times of one piece of work, one pair per run, in milliseconds.
struct Timings {
    std::vector<double> wall;
    std::vector<double> cpu;

    template <class Work> void add(Work&& work)
    {
        const auto wallStart = Clock::now();
        const auto cpuStart = ThreadCpuTime();
        work();
        const auto cpuEnd = ThreadCpuTime();
        const auto wallEnd = Clock::now();
        cpu.push_back(std::chrono::duration<double, std::milli>(cpuEnd - cpuStart).count());
        wall.push_back(std::chrono::duration<double, std::milli>(wallEnd - wallStart).count());
    }
};

using bench::Median;

// How much longer `slower` took than `base`, run by run, in percent: the median
// over the runs. Each pair of runs is close in time, so slow spells of the
// machine touch both alike.
double MedianPercentOver(const std::vector<double>& slower, const std::vector<double>& base)
{
    std::vector<double> percents;
    for (std::size_t i = 0; i < slower.size() && i < base.size(); ++i)
        percents.push_back(100.0 * (slower[i] / base[i] - 1.0));
    return Median(percents);
}

// What the resampler and everything around the codec add. Each iteration times
// the decode and encode alone and the whole ResizeImageFile, in turns so that
// neither always goes first. overhead_% is the median over the iterations of
// how much longer the whole resize took than decode plus encode, in wall time;
// cpu_overhead_% the same in processor time (which leaves out the wait for the
// disk when the written file is flushed). codec_ms and resize_ms are the median
// wall times.
void BM_ResizeOverhead(benchmark::State& state)
{
    const PhotoCopy photo(kPhotos[state.range(0)]);
    const ResizeOptions options;
    JpegImageFile file;
    file.LoadFromMemory(ReadJpegFile(photo.path()));
    const TargetSize size = TargetSizeFor(file.Width(), file.Height(), options.size);
    const Image24 target = Pattern(size.width, size.height);

    const auto codecAlone = [&] {
        DecodeRowsOnly(file);
        benchmark::DoNotOptimize(JpegImageFile::EncodeToMemory(target, options.quality));
    };
    const auto wholeResize = [&] { benchmark::DoNotOptimize(ResizeImageFile(JobFor(photo.path(), options))); };

    Timings codec;
    Timings whole;
    bool codecFirst = true;
    for (auto _ : state) {
        if (codecFirst) {
            codec.add(codecAlone);
            whole.add(wholeResize);
        } else {
            whole.add(wholeResize);
            codec.add(codecAlone);
        }
        codecFirst = !codecFirst;
    }
    state.SetLabel(kPhotos[state.range(0)]);
    state.counters["codec_ms"] = Median(codec.wall);
    state.counters["resize_ms"] = Median(whole.wall);
    state.counters["overhead_%"] = MedianPercentOver(whole.wall, codec.wall);
    state.counters["cpu_overhead_%"] = MedianPercentOver(whole.cpu, codec.cpu);
}
BENCHMARK(BM_ResizeOverhead)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
