#include "engine/formats/picturelimits.h"

#include "engine/base/errors.h"
#include "engine/formats/imageformats.h"
#include "engine/formats/imagesource.h"
#include "engine/pixels/image24.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <unistd.h>

namespace kestrova {

namespace {

// A header may declare 65500 x 65500 pixels on a few bytes of data, which would
// ask for some 13 GB; past this limit a picture is refused before any of it is
// allocated. 2 GiB, or half the physical memory when that is less, unless set.
std::atomic<std::uint64_t> pictureMemoryLimit{0};

} // namespace

std::uint64_t MaxJpegFileBytes()
{
    // The codec takes the limit as a long.
    constexpr std::uint64_t longest = std::uint64_t(std::numeric_limits<long>::max());
    if (const std::uint64_t set = pictureMemoryLimit.load(std::memory_order_relaxed); set != 0)
        return std::min(set, longest);
    constexpr long cap = 2L << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && pages / 2 < cap / pageSize)
        return std::uint64_t(pages / 2 * pageSize);
    return std::uint64_t(cap);
}

void SetPictureMemoryLimit(std::uint64_t bytes) { pictureMemoryLimit.store(bytes, std::memory_order_relaxed); }

std::string PastMemoryLimit(std::uint64_t bytes)
{
    const auto megabytes = [](std::uint64_t count) { return std::to_string((count + (1u << 20) - 1) >> 20) + " MB"; };
    const bool set = pictureMemoryLimit.load(std::memory_order_relaxed) != 0;
    return "need more memory than the program may use for one picture (" + megabytes(bytes) + ", where the limit is " +
           megabytes(MaxJpegFileBytes()) +
           (set ? ", as --memory-limit sets it)"
                : ": half of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB raises it)");
}

void CheckPictureSize(const std::string& path, ImageFormat format, long long width, long long height, int bytesPerPixel)
{
    using formats::ReadError;
    if (width < 1 || height < 1)
        throw ReadError(path, format, "it has no pixels");
    if (width > kMaxJpegSide || height > kMaxJpegSide)
        throw ReadError(path, format,
                        "it is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, and a side of at most " + std::to_string(kMaxJpegSide) + " can be read");
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(bytesPerPixel);
    if (bytes > MaxJpegFileBytes())
        throw ReadError(path, format,
                        "its " + std::to_string(width) + " x " + std::to_string(height) + " pixels " +
                            PastMemoryLimit(bytes));
}

void CheckResultMemory(int width, int height)
{
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 3;
    if (bytes > MaxJpegFileBytes())
        throw Error("The result (" + std::to_string(width) + " x " + std::to_string(height) + ") would " +
                    PastMemoryLimit(bytes) + "; choose a smaller size");
}

void CheckQualitySearchMemory(std::uint64_t bytes)
{
    if (bytes > MaxJpegFileBytes())
        throw Error("Choosing the quality needs " + std::to_string(bytes >> 20) + " MB, over the memory limit of " +
                    std::to_string(MaxJpegFileBytes() >> 20) + " MB");
}

} // namespace kestrova
