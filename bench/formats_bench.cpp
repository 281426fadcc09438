// kestrova-formats-bench: what reading the other formats costs. Prints
// - HEIC, 12 MP to 400 pixels: the whole resize against libheif's decode of the
//   same file into RGB alone, medians of several runs, and their ratio;
// - PNG, 24 MP to 400 pixels: the resize's peak memory above the program's
//   own, measured in a process of its own, against the decoded picture's size.
// The pictures are a test photo scaled up (bilinear), encoded through the
// formats' own libraries. Writes its files into the folder given (default: a
// new one under /tmp).
// Usage: kestrova-formats-bench [FOLDER]
#include "engine/formats/jpegfile.h"
#include "engine/pixels/resample.h"
#include "engine/resize.h"
#include "engine/rules/jobs.h"
#include "median.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/wholeimage.h"

#include <libheif/heif.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kestrova;

namespace {

constexpr int kRuns = 7;

using bench::Median;

template <class Work> double MedianMilliseconds(Work&& work)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(times);
}

std::shared_ptr<const Image24> ScaledPhoto(int width, int height)
{
    JpegImageFile file;
    file.LoadFromMemory(testkit::ReadBytes(testkit::TestPhoto("storm-641x427.jpg")));
    const Image24 photo = std::get<Image24>(testkit::DecodeWholeImage(file));
    auto scaled = std::make_shared<Image24>(width, height);
    ResampleBilinear(photo, *scaled);
    return scaled;
}

// libheif's decode of the primary picture into interleaved RGB, and nothing else.
void HeifDecodeOnly(const std::vector<std::uint8_t>& bytes)
{
    heif_context* context = heif_context_alloc();
    heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_image* image = nullptr;
    const heif_error error =
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok) {
        std::fprintf(stderr, "libheif: %s\n", error.message);
        std::exit(1);
    }
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The peak resident memory, in KB, of a process of this program that resizes
// `path` to 400 pixels (or, with an empty path, does nothing).
long PeakOfResizeProcess(const std::string& self, const std::string& path)
{
    const std::string command = "'" + self + "' --peak '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    long kilobytes = -1;
    if (!pipe || std::fscanf(pipe, "%ld", &kilobytes) != 1)
        kilobytes = -1;
    if (pipe)
        ::pclose(pipe);
    return kilobytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--peak") {
        if (argv[2][0] != 0) {
            ResizeOptions options;
            options.size = 400;
            ResizeImageFile(JobFor(argv[2], options));
        }
        std::printf("%ld\n", PeakKilobytes());
        return 0;
    }
    std::string folder = argc > 1 ? argv[1] : "";
    if (folder.empty()) {
        char name[] = "/tmp/kestrova-formats-bench-XXXXXX";
        if (!::mkdtemp(name))
            return 1;
        folder = name;
    }
    folder += "/";

    // HEIC, 12 MP.
    testkit::FormatFixture heic;
    heic.width = 4000;
    heic.height = 3000;
    heic.picture = ScaledPhoto(heic.width, heic.height);
    heic.fast = true;
    const auto heicBytes = testkit::EncodeHeif(heic);
    testkit::WriteBytes(folder + "photo-12mp.heic", heicBytes);
    ResizeOptions options;
    options.size = 400;
    const double decodeOnly = MedianMilliseconds([&] { HeifDecodeOnly(heicBytes); });
    const double resize = MedianMilliseconds([&] { ResizeImageFile(JobFor(folder + "photo-12mp.heic", options)); });
    options.filter = ResampleFilter::Lanczos;
    const double resizeLanczos =
        MedianMilliseconds([&] { ResizeImageFile(JobFor(folder + "photo-12mp.heic", options)); });
    std::printf("HEIC 4000 x 3000 (%zu KB) to 400 pixels, median of %d runs:\n", heicBytes.size() / 1024, kRuns);
    std::printf("  libheif decode into RGB alone   %8.1f ms\n", decodeOnly);
    std::printf("  resize, bilinear                %8.1f ms  (%.3f x the decode)\n", resize, resize / decodeOnly);
    std::printf("  resize, Lanczos                 %8.1f ms  (%.3f x the decode)\n", resizeLanczos,
                resizeLanczos / decodeOnly);
    heic.picture.reset();

    // PNG, 24 MP.
    testkit::FormatFixture png;
    png.width = 6000;
    png.height = 4000;
    png.picture = ScaledPhoto(png.width, png.height);
    png.fast = true;
    const auto pngBytes = testkit::EncodePng(png);
    testkit::WriteBytes(folder + "photo-24mp.png", pngBytes);
    const double decodedKilobytes = double(png.width) * png.height * 3 / 1024;
    png.picture.reset();
    const std::string self = argv[0];
    const long baseline = PeakOfResizeProcess(self, "");
    const long peak = PeakOfResizeProcess(self, folder + "photo-24mp.png");
    std::printf("PNG 6000 x 4000 (%zu KB) to 400 pixels:\n", pngBytes.size() / 1024);
    std::printf("  decoded picture                 %8.0f KB\n", decodedKilobytes);
    std::printf("  process peak, idle / resizing   %8ld / %ld KB\n", baseline, peak);
    std::printf("  resize's own peak               %8ld KB  (%.3f of the decoded picture)\n", peak - baseline,
                double(peak - baseline) / decodedKilobytes);
    return 0;
}
